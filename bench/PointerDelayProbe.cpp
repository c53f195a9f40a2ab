#include "PointerDelayProbe.h"

#include "ProcessUsage.h"

#include <QCoreApplication>
#include <QEvent>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

PointerDelayProbe::PointerDelayProbe(QPoint screenPoint) : m_display(XOpenDisplay(nullptr)), m_point(screenPoint)
{
    if (!m_display)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    connect(&m_timer, &QTimer::timeout, this, &PointerDelayProbe::Move);
    m_timer.start(50);
}

PointerDelayProbe::~PointerDelayProbe()
{
    if (!m_display)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    XCloseDisplay(m_display);
}

void PointerDelayProbe::Move()
{
    if (m_movedAt >= 0.0)
        return;
    // Between two neighbouring points, so that every move is a move.
    m_shifted = !m_shifted;
    XTestFakeMotionEvent(m_display, -1, m_point.x() + (m_shifted ? 1 : 0), m_point.y(), CurrentTime);
    XFlush(m_display);
    m_movedAt = ProcessUsage::MonotonicSeconds();
}

bool PointerDelayProbe::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && event->spontaneous() && m_movedAt >= 0.0) {
        m_delaysMs.push_back((ProcessUsage::MonotonicSeconds() - m_movedAt) * 1000.0);
        m_movedAt = -1.0;
    }
    return false;
}

std::vector<double> PointerDelayProbe::SortedDelaysMs() const
{
    std::vector<double> delays = m_delaysMs;
    std::sort(delays.begin(), delays.end());
    return delays;
}
