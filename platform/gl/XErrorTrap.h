#pragma once

#include <X11/Xlib.h>

// Keeps the X protocol errors raised while it exists from the installed error handler (Xlib's
// default one ends the process) and remembers that one occurred. X error handlers are
// process-wide, so traps belong to the thread that talks to the display; they may nest.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; true when one of them failed.
    bool Failed();

private:
    static int Record(Display* display, XErrorEvent* error);

    Display* m_display;
    XErrorTrap* m_enclosingTrap;
    XErrorHandler m_previousHandler;
    bool m_failed = false;
};
