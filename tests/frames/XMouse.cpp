#include "XMouse.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <functional>

namespace {

bool Send(const std::function<void(Display*)>& fake)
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
        fake(display);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}

} // namespace

bool XMouse::MoveTo(QPoint screen)
{
    // The server counts in device pixels.
    const QPoint device = (QPointF(screen) * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
    return Send([device](Display* display) { XTestFakeMotionEvent(display, -1, device.x(), device.y(), CurrentTime); });
}

bool XMouse::Press()
{
    return Send([](Display* display) { XTestFakeButtonEvent(display, 1, True, CurrentTime); });
}

bool XMouse::Release()
{
    return Send([](Display* display) { XTestFakeButtonEvent(display, 1, False, CurrentTime); });
}
