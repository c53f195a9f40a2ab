/*
 * Sends key strokes to the X server and reads its lock lights. Toggle and Press turn their request
 * into keysyms for PressWith, which fakes the whole stroke inside one XTestInput::Send call. IsOn
 * sends nothing: it opens a connection of its own and asks Xkb for the light by name.
 */
#include "XKeyboard.h"

#include "XTestInput.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <iterator>
#include <vector>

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
        // Scroll leaves the switch for the last return, so every path yields a Lock.
        break;
    }
    return {XK_Scroll_Lock, "Scroll Lock"};
}

// Holds the modifiers down, in order, around a press and release of the key; false when the
// keyboard has no such key.
bool PressWith(KeySym keySym, const std::vector<KeySym>& modifiers)
{
    return XTestInput::Send([keySym, &modifiers](Display* display) {
        // An unknown name arrives as NoSymbol and a key the keyboard lacks maps to code 0; both
        // stop here, before a modifier goes down.
        const KeyCode code = keySym == NoSymbol ? KeyCode(0) : XKeysymToKeycode(display, keySym);
        if (!code)
            return false;
        for (KeySym modifier : modifiers)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        // Released in reverse, so Control then Shift down ends with Shift up, then Control up, and
        // neither stays held for later input.
        for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier)
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, *modifier), False, CurrentTime);
        return true;
    });
}

} // namespace

bool XKeyboard::Toggle(LockKey key)
{
    return PressWith(LockOf(key).keySym, {});
}

bool XKeyboard::Press(const char* keyName, bool control, bool shift, bool alt)
{
    std::vector<KeySym> modifiers;
    if (control)
        modifiers.push_back(XK_Control_L);
    if (shift)
        modifiers.push_back(XK_Shift_L);
    if (alt)
        modifiers.push_back(XK_Alt_L);
    return PressWith(XStringToKeysym(keyName), modifiers);
}

bool XKeyboard::IsOn(LockKey key)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Bool on = False;
    int index = 0;
    Bool real = False;
    XkbIndicatorMapRec map{};
    XkbGetNamedIndicator(display, XInternAtom(display, LockOf(key).light, False), &index, &on, &map, &real);
    XCloseDisplay(display);
    return on;
}
