#pragma once

// Input through the X server itself, through the XTest extension, as a user's keyboard gives it:
// it reaches whichever window has the server's focus.
namespace XInput {

// Gives the server's input focus to a window, as a window manager does when it is clicked.
bool FocusWindow(unsigned long window);
// Presses and releases the key of a keysym name ("Tab", "F6"); false without XTest.
bool PressKey(const char* keySymName);

} // namespace XInput
