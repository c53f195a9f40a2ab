/*
 * Holds an X server connection of its own, with one window that takes the focus on request. If no
 * connection opens, m_display stays null, TakeFocus returns false and the destructor does nothing.
 */
#include "ForeignWindow.h"

#include <X11/Xlib.h>

ForeignWindow::ForeignWindow() : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    const int screen = DefaultScreen(m_display);
    m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 100, 100, 300, 200, 0,
                                   BlackPixel(m_display, screen), WhitePixel(m_display, screen));
    XStoreName(m_display, m_window, "Another program");
    XSelectInput(m_display, m_window, StructureNotifyMask);
}

ForeignWindow::~ForeignWindow()
{
    if (!m_display)
        return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

bool ForeignWindow::TakeFocus()
{
    if (!m_display)
        return false;
    XMapRaised(m_display, m_window);
    XEvent event;
    // XSetInputFocus fails with BadMatch on a window that is not viewable, so the focus is set
    // only after MapNotify.
    do
        XWindowEvent(m_display, m_window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    XSync(m_display, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus == m_window;
}
