#include "XErrorTrap.h"

namespace {
XErrorTrap* activeTrap = nullptr;
}

XErrorTrap::XErrorTrap(Display* display) : display_(display), enclosingTrap_(activeTrap)
{
    // Errors of earlier requests belong to whoever sent them.
    XSync(display_, False);
    activeTrap = this;
    previousHandler_ = XSetErrorHandler(&XErrorTrap::Record);
}

XErrorTrap::~XErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(previousHandler_);
    activeTrap = enclosingTrap_;
}

bool XErrorTrap::Failed()
{
    XSync(display_, False);
    return failed_;
}

int XErrorTrap::Record(Display*, XErrorEvent*)
{
    activeTrap->failed_ = true;
    return 0;
}
