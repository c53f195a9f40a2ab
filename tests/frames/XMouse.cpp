/*
 * Turns logical screen points and left button actions into XTest events; the result tells whether
 * they could be sent.
 */
#include "XMouse.h"

#include "support/XTestInput.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool XMouse::MoveTo(QPoint screen)
{
    // The server counts in device pixels.
    const QPoint device = (QPointF(screen) * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
    return XTestInput::Send([device](Display* display) {
        // A screen number of -1 means the screen that the pointer is on now.
        return XTestFakeMotionEvent(display, -1, device.x(), device.y(), CurrentTime) != 0;
    });
}

bool XMouse::Press()
{
    return XTestInput::Send([](Display* display) { return XTestFakeButtonEvent(display, 1, True, CurrentTime) != 0; });
}

bool XMouse::Release()
{
    return XTestInput::Send([](Display* display) { return XTestFakeButtonEvent(display, 1, False, CurrentTime) != 0; });
}
