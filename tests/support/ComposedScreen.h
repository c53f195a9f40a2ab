#pragma once

#include <QImage>

class QWidget;

// What a user sees of the program running as a Wayland client under tests/support/with-weston:
// the pixels that Weston composed, read from the root window of the X server that its output
// is drawn on (DISPLAY). Weston's kiosk shell shows a top-level window over the whole output,
// so a widget's device pixels there are its place in its window times the window's scale.
namespace ComposedScreen {

// Whether the program runs on Wayland.
bool IsWayland();
// Returns once the compositor has shown every frame that the widget's window committed so far,
// and the X server has it: after the frame callbacks of frames committed after them.
bool AwaitShownFrames(QWidget* widget);
// The widget as the compositor shows it once it has shown every frame committed so far, in
// device pixels; null without that server.
QImage Grab(QWidget* widget);

} // namespace ComposedScreen
