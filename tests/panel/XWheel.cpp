/*
 * Maps a point of a widget to device pixels and has the X server fake the pointer move and the
 * wheel's button clicks.
 */
#include "XWheel.h"

#include "support/XTestInput.h"

#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cmath>
#include <cstdlib>

bool XWheel::Turn(QWidget* widget, QPoint point, int notches)
{
    // The server counts in device pixels.
    const QPointF global = QPointF(widget->mapToGlobal(point)) * widget->devicePixelRatioF();
    return XTestInput::Send([global, notches](Display* display) {
        // Screen -1 means the one the pointer is on. The move comes first because button events go
        // where the pointer is.
        XTestFakeMotionEvent(display, -1, int(std::lround(global.x())), int(std::lround(global.y())), CurrentTime);
        // Buttons 4 and 5 are the wheel's notches up and down.
        const unsigned int button = notches > 0 ? 4 : 5;
        for (int i = 0; i < std::abs(notches); ++i) {
            XTestFakeButtonEvent(display, button, True, CurrentTime);
            XTestFakeButtonEvent(display, button, False, CurrentTime);
        }
        return true;
    });
}
