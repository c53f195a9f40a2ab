#pragma once

// Keys pressed on the X server's keyboard itself, through the XTest extension, as a user's
// fingers would: they reach whichever client has the focus and toggle the server's locks.
namespace XKeyboard {

enum class LockKey { Caps, Num, Scroll };

// Presses and releases the key; false when the server has no XTest.
bool Toggle(LockKey key);
// Presses and releases the key named by its X keysym name ("F6", "Tab"), with Control, Shift
// and Alt held as asked; false when the server has no XTest or the keyboard no such key.
bool Press(const char* keyName, bool control, bool shift, bool alt = false);
// Whether the server's light of the lock is on.
bool IsOn(LockKey key);

} // namespace XKeyboard
