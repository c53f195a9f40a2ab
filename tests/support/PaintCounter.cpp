/*
 * Counts paints through an event filter on one widget, which must outlive the counter because the
 * destructor uses it.
 */
#include "support/PaintCounter.h"

#include <QEvent>
#include <QWidget>

PaintCounter::PaintCounter(QWidget* widget) : m_widget(widget)
{
    m_widget->installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    m_widget->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    return false;
}
