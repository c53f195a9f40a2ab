#include "InputDelayProbe.h"

#include "ProcessUsage.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

InputDelayProbe::InputDelayProbe(QWidget* target) : m_target(target)
{
    m_target->installEventFilter(this);
    connect(&m_timer, &QTimer::timeout, this, &InputDelayProbe::Post);
    m_timer.start(50);
}

InputDelayProbe::~InputDelayProbe()
{
    m_target->removeEventFilter(this);
}

void InputDelayProbe::Post()
{
    if (m_postedAt >= 0.0)
        return;
    const QPointF point(m_target->width() / 2.0, m_target->height() / 2.0);
    m_postedAt = ProcessUsage::MonotonicSeconds();
    QCoreApplication::postEvent(m_target, new QMouseEvent(QEvent::MouseMove, point, m_target->mapToGlobal(point),
                                                          Qt::NoButton, Qt::NoButton, Qt::NoModifier));
}

bool InputDelayProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::MouseMove && m_postedAt >= 0.0) {
        m_delaysMs.push_back((ProcessUsage::MonotonicSeconds() - m_postedAt) * 1000.0);
        m_postedAt = -1.0;
    }
    return false;
}

std::vector<double> InputDelayProbe::SortedDelaysMs() const
{
    std::vector<double> delays = m_delaysMs;
    std::sort(delays.begin(), delays.end());
    return delays;
}
