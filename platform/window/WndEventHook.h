#pragma once

#include <QObject>

class CWnd;
class QWidget;

// Turns the Qt events of a window's widgets into the window's messages: painting, sizing and the
// mouse from the client widget; timers and closing from the window widget.
class WndEventHook : public QObject {
public:
    WndEventHook(CWnd& wnd, QWidget* window, QWidget* client);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TranslateClientEvent(QEvent* event);
    bool TranslateWindowEvent(QEvent* event);

    CWnd& m_wnd;
    QWidget* m_window;
    QWidget* m_client;
};
