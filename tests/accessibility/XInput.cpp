/*
 * Raises and focuses a window over a display connection opened for the one call; false without a
 * display.
 */
#include "XInput.h"

#include <X11/Xlib.h>

bool XInput::FocusWindow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
