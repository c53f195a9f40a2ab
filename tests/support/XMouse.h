#pragma once

#include <QPoint>

// The pointer, its buttons and its wheel on the X server itself, through the XTest extension, as
// a user's mouse moves them: the server sends the crossings, the motion and the buttons to
// whichever window lies under the pointer or holds its grab. Points are of the screen, in Qt's
// logical pixels.
namespace XMouse {

// Each is false when the server has no XTest.
bool MoveTo(QPoint screen);
bool Press(unsigned int button = 1);
bool Release(unsigned int button = 1);
// Presses and releases the button where the pointer is.
bool Click(unsigned int button);
// Turns the wheel where the pointer is by whole notches, positive away from the user (up),
// negative towards.
bool Turn(int notches);

} // namespace XMouse
