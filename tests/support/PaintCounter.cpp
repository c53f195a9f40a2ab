#include "support/PaintCounter.h"

#include <QEvent>
#include <QWidget>

PaintCounter::PaintCounter(QWidget* widget) : m_widget(widget)
{
    m_widget->installEventFilter(this);
    m_clock.start();
}

PaintCounter::~PaintCounter()
{
    m_widget->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        ++m_count;
        m_times.push_back(m_clock.elapsed());
    }
    return false;
}

std::vector<qint64> PaintCounter::Intervals() const
{
    std::vector<qint64> intervals;
    for (size_t i = 1; i < m_times.size(); ++i)
        intervals.push_back(m_times[i] - m_times[i - 1]);
    return intervals;
}
