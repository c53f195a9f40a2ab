#pragma once

#include <QObject>

class QWidget;

// Counts the timer ticks that a window's widget receives while it lives; a window's widget has
// no timers but those set on the window. The rotation timer's angles stay within one turn, so
// they cannot tell how many ticks there were.
class TickCounter : public QObject {
public:
    explicit TickCounter(QWidget* widget);
    ~TickCounter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    long Count() const { return m_count; }

private:
    QWidget* m_widget;
    long m_count = 0;
};
