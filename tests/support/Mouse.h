#pragma once

#include <QPoint>

class QAbstractButton;
class QWidget;

// The user's mouse, left button, as the window system delivers its events: each one enters
// through the native window under the pointer within the top-level window of the widget aimed
// at (the top-level window itself, or a native child such as a rendering view), and while the
// button is down through the window it went down in. Qt hands it on to the widget under the
// pointer, or to the one that holds the mouse. Points are in the coordinates of the widget aimed
// at, and may lie outside it.
namespace Mouse {

void Press(QWidget* widget, QPoint point);
void Release(QWidget* widget, QPoint point);
void Move(QWidget* widget, QPoint point);
void Click(QWidget* widget, QPoint point);
// Presses at `from`, moves to `to` in `steps` equal steps and releases there.
void Drag(QWidget* widget, QPoint from, QPoint to, int steps = 1);
// A click on a check box's or radio button's indicator.
void ClickIndicator(QAbstractButton* button);

} // namespace Mouse
