#include "XWheel.h"

#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cmath>
#include <cstdlib>

bool XWheel::Turn(QWidget* widget, QPoint point, int notches)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    const bool ok = XTestQueryExtension(display, &event, &error, &major, &minor);
    if (ok) {
        // The server counts in device pixels.
        const QPointF global = QPointF(widget->mapToGlobal(point)) * widget->devicePixelRatioF();
        XTestFakeMotionEvent(display, -1, int(std::lround(global.x())), int(std::lround(global.y())), CurrentTime);
        // Buttons 4 and 5 are the wheel's notches up and down.
        const unsigned int button = notches > 0 ? 4 : 5;
        for (int i = 0; i < std::abs(notches); ++i) {
            XTestFakeButtonEvent(display, button, True, CurrentTime);
            XTestFakeButtonEvent(display, button, False, CurrentTime);
        }
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}
