#include "GlxConnection.h"

#include "GlxDriverWarmUp.h"

#include <QGuiApplication>

#include <GL/glx.h>

Display* GlxConnection::Get()
{
    Display* qtDisplay = QtDisplay();
    if (qtDisplay != s_openedFor) {
        // A new application: the old connection's contexts and windows went with the old one.
        if (s_connection)
            XCloseDisplay(s_connection);
        s_connection = nullptr;
        s_openedFor = qtDisplay;
        if (qtDisplay) {
            s_connection = GlxDriverWarmUp::TakeConnectionFor(qtDisplay);
            if (!s_connection)
                s_connection = Open(DisplayString(qtDisplay));
        }
    }
    return s_connection;
}

Display* GlxConnection::Open(const char* name)
{
    Display* connection = XOpenDisplay(name);
    int errorBase = 0;
    int eventBase = 0;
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

Display* GlxConnection::QtDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
