#pragma once

#include <QPoint>

class QWidget;

// The mouse wheel on the X server itself, through the XTest extension: the pointer goes to a
// point of a widget and the wheel turns there, reaching whichever window is under the pointer.
namespace XWheel {

// Turns the wheel by whole notches at the point, positive away from the user (up), negative
// towards; false when the server has no XTest.
bool Turn(QWidget* widget, QPoint point, int notches);

} // namespace XWheel
