#include "PointerDrag.h"

#include "ProcessUsage.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

PointerDrag::PointerDrag(int x, int y) : m_display(XOpenDisplay(nullptr)), m_x(x), m_y(y)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, -1, m_x, m_y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XSync(m_display, False);
}

PointerDrag::~PointerDrag()
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
    XCloseDisplay(m_display);
}

double PointerDrag::Move()
{
    m_shifted = !m_shifted;
    XTestFakeMotionEvent(m_display, -1, m_x + (m_shifted ? 1 : 0), m_y, CurrentTime);
    XFlush(m_display);
    return ProcessUsage::MonotonicSeconds();
}
