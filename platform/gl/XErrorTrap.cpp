#include "XErrorTrap.h"

namespace {
XErrorTrap* activeTrap = nullptr;
}

XErrorTrap::XErrorTrap(Display* display) : m_display(display), m_enclosingTrap(activeTrap)
{
    // Errors of earlier requests belong to whoever sent them.
    XSync(m_display, False);
    activeTrap = this;
    m_previousHandler = XSetErrorHandler(&XErrorTrap::Record);
}

XErrorTrap::~XErrorTrap()
{
    XSync(m_display, False);
    XSetErrorHandler(m_previousHandler);
    activeTrap = m_enclosingTrap;
}

bool XErrorTrap::Failed()
{
    XSync(m_display, False);
    return m_failed;
}

int XErrorTrap::Record(Display*, XErrorEvent*)
{
    activeTrap->m_failed = true;
    return 0;
}
