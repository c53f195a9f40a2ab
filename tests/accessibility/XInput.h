#pragma once

// The X server's input focus, which decides the window that a user's keys reach.
namespace XInput {

// Gives the server's input focus to a window, as a window manager does when it is clicked.
bool FocusWindow(unsigned long window);

} // namespace XInput
