#pragma once

#include <QPoint>

// The pointer and its left button on the X server itself, through the XTest extension, as a
// user's mouse moves them: the server sends the crossings, the motion and the buttons to
// whichever window lies under the pointer or holds its grab. Points are of the screen, in Qt's
// logical pixels.
namespace XMouse {

// Each is false when the server has no XTest.
bool MoveTo(QPoint screen);
bool Press();
bool Release();

} // namespace XMouse
