/*
 * Keeps one X connection for GLX, apart from Qt's, together with the Qt display it belongs to. Get
 * compares that display with the current one at each call and, when they differ, takes a warm-up's
 * connection or opens its own, which Replace then stores.
 */
#include "GlxConnection.h"

#include "GlxDriverWarmUp.h"

#include <QGuiApplication>

#include <GL/glx.h>

Display* GlxConnection::Get()
{
    Display* qtDisplay = QtDisplay();
    if (qtDisplay != s_openedFor) {
        Display* connection = qtDisplay ? GlxDriverWarmUp::TakeConnectionFor(qtDisplay) : nullptr;
        if (qtDisplay && !connection)
            connection = Open(DisplayString(qtDisplay));
        // A null connection is stored too, so a failed open is not tried again until Qt's display
        // changes.
        Replace(qtDisplay, connection);
    }
    return s_connection;
}

bool GlxConnection::Adopt(Display* qtDisplay, Display* connection)
{
    if (qtDisplay == s_openedFor)
        return false;
    Replace(qtDisplay, connection);
    return true;
}

Display* GlxConnection::Open(const char* name)
{
    Display* connection = XOpenDisplay(name);
    int errorBase = 0;
    int eventBase = 0;
    // A display can open without GLX, so the extension is asked for separately.
    if (connection && !glXQueryExtension(connection, &errorBase, &eventBase)) {
        XCloseDisplay(connection);
        connection = nullptr;
    }
    return connection;
}

void GlxConnection::AwaitQtRequests()
{
    if (Display* qtDisplay = QtDisplay())
        XSync(qtDisplay, False);
}

void GlxConnection::Replace(Display* qtDisplay, Display* connection)
{
    // The earlier application's contexts and windows went with it.
    if (s_connection)
        XCloseDisplay(s_connection);
    s_connection = connection;
    s_openedFor = qtDisplay;
}

Display* GlxConnection::QtDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
