/*
 * Presses the left button from the constructing thread, then leaves the moves to a sender thread
 * that shares the X connection and m_sentAt, whose sign tells whether a move is still waiting to
 * be shown. Without a display no thread starts.
 */
#include "PointerDrag.h"

#include "ProcessUsage.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>

PointerDrag::PointerDrag(int x, int y) : m_display(XOpenDisplay(nullptr)), m_x(x), m_y(y)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, -1, m_x, m_y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XSync(m_display, False);
    m_sender = std::thread(&PointerDrag::SendMoves, this);
}

PointerDrag::~PointerDrag()
{
    if (!m_display)
        return;
    m_stop = true;
    // Joined before the button is released, so no move follows the release and the connection has
    // one user when it closes.
    m_sender.join();
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
    XCloseDisplay(m_display);
}

void PointerDrag::SendMoves()
{
    bool shifted = false;
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (m_sentAt.load() >= 0.0)
            continue;
        shifted = !shifted;
        // Marked before it leaves: the program may show it before this thread runs again.
        m_sentAt.store(ProcessUsage::MonotonicSeconds());
        XTestFakeMotionEvent(m_display, -1, m_x + (shifted ? 1 : 0), m_y, CurrentTime);
        XFlush(m_display);
    }
}
