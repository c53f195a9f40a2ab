/*
 * Toggles the keyboard's lock keys on the X server and reads their state back from its indicators.
 * Each call opens a display connection of its own and closes it before returning, and gives false
 * when none can be opened.
 */
#include "XKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

struct Lock {
    KeySym keySym;
    const char* light;
};

Lock LockOf(XKeyboard::LockKey key)
{
    switch (key) {
    case XKeyboard::LockKey::Caps:
        return {XK_Caps_Lock, "Caps Lock"};
    case XKeyboard::LockKey::Num:
        return {XK_Num_Lock, "Num Lock"};
    case XKeyboard::LockKey::Scroll:
        break;
    }
    return {XK_Scroll_Lock, "Scroll Lock"};
}

} // namespace

bool XKeyboard::Toggle(LockKey key)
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
        // Key codes depend on the server's keyboard mapping, so the code is looked up from the key
        // symbol on each call.
        const KeyCode code = XKeysymToKeycode(display, LockOf(key).keySym);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        // Waits until the server has handled both events before the connection closes.
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}

bool XKeyboard::IsOn(LockKey key)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Stays False if the server knows no indicator of that name.
    Bool on = False;
    int index = 0;
    Bool real = False;
    XkbIndicatorMapRec map{};
    XkbGetNamedIndicator(display, XInternAtom(display, LockOf(key).light, False), &index, &on, &map, &real);
    XCloseDisplay(display);
    return on;
}
