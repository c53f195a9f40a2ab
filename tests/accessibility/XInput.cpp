#include "XInput.h"

#include "support/XTestInput.h"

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
    return XTestInput::Send([keySymName, modifier](Display* display) {
        const auto codeOf = [display](const char* name) {
            const KeySym sym = name ? XStringToKeysym(name) : NoSymbol;
            return sym == NoSymbol ? KeyCode(0) : XKeysymToKeycode(display, sym);
        };
        const KeyCode code = codeOf(keySymName);
        const KeyCode held = codeOf(modifier);
        if (!code || (modifier && !held))
            return false;
        if (held)
            XTestFakeKeyEvent(display, held, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (held)
            XTestFakeKeyEvent(display, held, False, CurrentTime);
        return true;
    });
}

bool XInput::Click(int x, int y, unsigned int button)
{
    return XTestInput::Send([x, y, button](Display* display) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        return true;
    });
}
