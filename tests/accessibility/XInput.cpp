#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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

bool XInput::PressKey(const char* keySymName, const char* modifier)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto codeOf = [display](const char* name) {
        const KeySym sym = name ? XStringToKeysym(name) : NoSymbol;
        return sym == NoSymbol ? KeyCode(0) : XKeysymToKeycode(display, sym);
    };
    int event = 0, error = 0, major = 0, minor = 0;
    const KeyCode code = codeOf(keySymName);
    const KeyCode held = codeOf(modifier);
    const bool ok = code && (!modifier || held) && XTestQueryExtension(display, &event, &error, &major, &minor);
    if (ok) {
        if (held)
            XTestFakeKeyEvent(display, held, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (held)
            XTestFakeKeyEvent(display, held, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return ok;
}

bool XInput::Click(int x, int y, unsigned int button)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    const bool ok = XTestQueryExtension(display, &event, &error, &major, &minor);
    if (ok) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return ok;
}
