#include "XErrorTrap.h"

XErrorTrap::XErrorTrap(Display* display) : m_display(display)
{
    ForgetAnswered(display);
    // Setting a handler is local to the process, no request: the application may have put its
    // own in place since the last trap, and that one then gets the errors of other requests.
    const XErrorHandler previous = XSetErrorHandler(&XErrorTrap::Record);
    if (previous != &XErrorTrap::Record)
        s_applicationHandler = previous;
    m_watch = s_watches.insert(s_watches.end(), Watch{display, NextRequest(display), 0, false});
}

XErrorTrap::~XErrorTrap()
{
    m_watch->end = NextRequest(m_display);
    ForgetAnswered(m_display);
}

bool XErrorTrap::FailedSoFar() const
{
    return m_watch->failed;
}

bool XErrorTrap::Failed()
{
    XSync(m_display, False);
    return FailedSoFar();
}

int XErrorTrap::Record(Display* display, XErrorEvent* error)
{
    bool watched = false;
    for (Watch& watch : s_watches) {
        if (watch.display == display && error->serial >= watch.first
            && (watch.end == 0 || error->serial < watch.end)) {
            watch.failed = true;
            watched = true;
        }
    }
    if (watched || !s_applicationHandler)
        return 0;
    return s_applicationHandler(display, error);
}

void XErrorTrap::ForgetAnswered(Display* display)
{
    const unsigned long answered = LastKnownRequestProcessed(display);
    s_watches.remove_if([&](const Watch& watch) {
        return watch.display == display && watch.end != 0
            && (watch.end == watch.first || watch.end - 1 <= answered);
    });
}
