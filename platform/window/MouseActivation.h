#pragma once

#include <QObject>
#include <QPointF>

// Before a mouse button press reaches a widget, offers WM_MOUSEACTIVATE to the innermost window
// around it; the message climbs the parent chain, which is how a click activates a document
// window and makes the clicked view the active one.
class MouseActivation : public QObject {
public:
    static void Install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint64 m_lastTimestamp = 0;
    QPointF m_lastPosition;
};
