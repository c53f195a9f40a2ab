/*
 * Counts a widget's timer events through an event filter that lets every event pass on to the
 * widget.
 */
#include "support/TickCounter.h"

#include <QEvent>
#include <QWidget>

TickCounter::TickCounter(QWidget* widget) : m_widget(widget)
{
    m_widget->installEventFilter(this);
}

TickCounter::~TickCounter()
{
    m_widget->removeEventFilter(this);
}

bool TickCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Timer)
        ++m_count;
    return false;
}
