#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

bool WithDisplay(bool (*action)(Display*, unsigned long, const char*), unsigned long window, const char* name)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool done = action(display, window, name);
    XSync(display, False);
    XCloseDisplay(display);
    return done;
}

} // namespace

bool XInput::FocusWindow(unsigned long window)
{
    return WithDisplay(
        [](Display* display, unsigned long target, const char*) {
            XRaiseWindow(display, target);
            XSetInputFocus(display, target, RevertToParent, CurrentTime);
            return true;
        },
        window, nullptr);
}

bool XInput::PressKey(const char* keySymName)
{
    return WithDisplay(
        [](Display* display, unsigned long, const char* name) {
            int event = 0, error = 0, major = 0, minor = 0;
            const KeySym sym = XStringToKeysym(name);
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
            if (!code || !XTestQueryExtension(display, &event, &error, &major, &minor))
                return false;
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            return true;
        },
        0, keySymName);
}
