#pragma once

// Input through the X server itself, through the XTest extension, as a user's keyboard gives it:
// it reaches whichever window has the server's focus.
namespace XInput {

// Gives the server's input focus to a window, as a window manager does when it is clicked.
bool FocusWindow(unsigned long window);
// Moves the pointer to a point of the screen and clicks there with button 1, 2 or 3.
bool Click(int x, int y, unsigned int button);
// Presses and releases the key of a keysym name ("Tab", "F6"), while the key of `modifier`
// ("Shift_L", say) is held when one is named; false without XTest.
bool PressKey(const char* keySymName, const char* modifier = nullptr);

} // namespace XInput
