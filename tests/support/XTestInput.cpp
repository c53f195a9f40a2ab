/*
 * Gives each batch of faked input an X connection that lasts for one call.
 */
#include "XTestInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool XTestInput::Send(const std::function<bool(Display* display)>& fake)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Without XTest `fake` never runs, yet the connection is still closed.
    const bool ok = XTestQueryExtension(display, &event, &error, &major, &minor) && fake(display);
    XSync(display, False);
    XCloseDisplay(display);
    return ok;
}
