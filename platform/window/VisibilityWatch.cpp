/*
 * Turns the X server's visibility and expose events into SetObscured() calls on the view whose
 * native window they name. Watch() adds visibility changes to a window's event selection; the
 * filter, installed once on the application, then sees them and passes them on to Qt.
 */
#include "VisibilityWatch.h"

#include "ViewWidget.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

VisibilityWatch& VisibilityWatch::Instance()
{
    // Lives as long as the application whose events it sees.
    static QPointer<VisibilityWatch> watch;
    if (!watch)
        watch = new VisibilityWatch(QCoreApplication::instance());
    return *watch;
}

VisibilityWatch::VisibilityWatch(QObject* application) : QObject(application)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void VisibilityWatch::Watch(QWidget* widget)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // internalWinId() gives 0 for a widget without a native window, where winId() would create
    // one.
    const Window window = widget->internalWinId();
    if (!display || !window)
        return;
    // The selection is this connection's, shared with Qt: keep what Qt asked for.
    XWindowAttributes attributes{};
    // XSelectInput() replaces this connection's mask instead of adding to it, hence the old mask
    // in the new one.
    if (XGetWindowAttributes(display, window, &attributes))
        XSelectInput(display, window, attributes.your_event_mask | VisibilityChangeMask);
}

bool VisibilityWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto viewOf = [](xcb_window_t window) { return dynamic_cast<ViewWidget*>(QWidget::find(window)); };
    // The top bit only marks an event that another client sent: 0x8F becomes 0x0F, which is 15,
    // the visibility event.
    switch (event->response_type & ~0x80) {
    case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        if (ViewWidget* view = viewOf(visibility->window))
            view->SetObscured(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
        break;
    }
    case XCB_EXPOSE:
        // Some of the window shows, whatever the last visibility change said.
        if (ViewWidget* view = viewOf(reinterpret_cast<const xcb_expose_event_t*>(event)->window))
            view->SetObscured(false);
        break;
    default:
        break;
    }
    return false;
}
