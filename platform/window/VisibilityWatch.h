#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Follows the X server's word on whether the native windows of views can be seen: the server
// tells a window that it became fully obscured, partly obscured or unobscured (Qt tells only of
// mapping and exposure, and a window under another stays exposed). Without a window of its own
// on an X server, a view is never found obscured.
class VisibilityWatch : public QObject, public QAbstractNativeEventFilter {
public:
    static VisibilityWatch& Instance();

    // Asks the server for the visibility changes of the widget's native window.
    void Watch(QWidget* widget);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit VisibilityWatch(QObject* application);
};
