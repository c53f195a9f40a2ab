#pragma once

#include <X11/Xlib.h>

#include <list>

// Keeps the X protocol errors of the requests sent while it exists from the application's error
// handler (Xlib's default one ends the process) and remembers that one occurred, without a round
// trip to the server of its own. One process-wide handler tells the errors apart by the serial
// number of the request that caused them: an error that the server reports after the trap has
// ended still belongs to it and goes nowhere else. Errors of other requests go on to the handler
// that was installed before. X error handlers are process-wide, so traps belong to the thread
// that talks to the display; they may nest.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // True when the server has already reported an error for one of the trap's requests. Exact
    // once a request that waits for a reply has returned, as the server answers in order.
    bool FailedSoFar() const;
    // Waits until the server has handled every request sent so far; true when one of the trap's
    // requests failed.
    bool Failed();

private:
    // The requests of a trap, from serial `first` up to, not including, `end` (0 while the trap
    // lives), and whether one of them failed.
    struct Watch {
        Display* display;
        unsigned long first;
        unsigned long end;
        bool failed;
    };

    static int Record(Display* display, XErrorEvent* error);
    // Drops the watches of ended traps whose requests the server has all answered.
    static void ForgetAnswered(Display* display);

    static inline std::list<Watch> s_watches;
    static inline XErrorHandler s_applicationHandler = nullptr;

    Display* m_display;
    std::list<Watch>::iterator m_watch;
};
