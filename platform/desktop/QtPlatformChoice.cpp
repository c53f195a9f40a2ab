#include "QtPlatformChoice.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <algorithm>

#include <X11/Xlib.h>
#include <wayland-client.h>

namespace {

bool WaylandAnswers()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    // A name that is not a path is a socket in the runtime folder: without one the library
    // would say so on stderr itself.
    if (name.isEmpty() || (!name.startsWith('/') && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")))
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (display)
        wl_display_disconnect(display);
    return display != nullptr;
}

bool XServerAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display)
        XCloseDisplay(display);
    return display != nullptr;
}

// Whether Qt can start the named platform: those of a windowing system need its display; any
// other (offscreen, say) is left to Qt.
bool CanStart(const QByteArray& platform)
{
    const QByteArray name = platform.split(':').front();
    if (name == "wayland")
        return WaylandAnswers();
    if (name == "xcb")
        return XServerAnswers();
    return true;
}

} // namespace

bool QtPlatformChoice::Choose()
{
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (!requested.isEmpty()) {
        const QList<QByteArray> platforms = requested.split(';');
        return std::any_of(platforms.begin(), platforms.end(), CanStart);
    }
    const bool wayland = WaylandAnswers();
    const bool x11 = XServerAnswers();
    if (!wayland && !x11)
        return false;
    // Where a session has both, X11 stands in for a Wayland platform plugin that is not installed.
    qputenv("QT_QPA_PLATFORM", wayland && x11 ? "wayland;xcb" : wayland ? "wayland" : "xcb");
    return true;
}
