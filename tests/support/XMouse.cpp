/*
 * Fakes pointer motion, button changes and wheel notches on the X server. Each call becomes one or
 * more XTestInput::Send calls, a Click being two and a Turn two for each notch.
 */
#include "XMouse.h"

#include "XTestInput.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>

namespace {

bool SendButton(unsigned int button, bool press)
{
    return XTestInput::Send([button, press](Display* display) {
        return XTestFakeButtonEvent(display, button, press ? True : False, CurrentTime) != 0;
    });
}

} // namespace

// Rounds to the nearest device pixel: at a ratio of 1.5, (10, 21) becomes (15, 32).
bool XMouse::MoveTo(QPoint screen)
{
    // The server counts in device pixels.
    const QPoint device = (QPointF(screen) * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
    return XTestInput::Send([device](Display* display) {
        return XTestFakeMotionEvent(display, -1, device.x(), device.y(), CurrentTime) != 0;
    });
}

bool XMouse::Press(unsigned int button)
{
    return SendButton(button, true);
}

bool XMouse::Release(unsigned int button)
{
    return SendButton(button, false);
}

bool XMouse::Click(unsigned int button)
{
    return Press(button) && Release(button);
}

bool XMouse::Turn(int notches)
{
    // Buttons 4 and 5 are the wheel's notches up and down.
    const unsigned int button = notches > 0 ? 4 : 5;
    // Turn(-3) clicks button 5 three times, stopping at the first failure; 0 sends nothing and
    // succeeds.
    for (int notch = 0; notch < std::abs(notches); ++notch)
        if (!Click(button))
            return false;
    return true;
}
