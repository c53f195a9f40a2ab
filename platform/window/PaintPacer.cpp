#include "PaintPacer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// A pass paints at least one waiting view whatever it costs, and further ones only while it has
// spent less than this: timers and input then wait for one frame at most, not for all of them.
constexpr std::chrono::milliseconds kBudgetPerPass{2};

} // namespace

PaintPacer& PaintPacer::Instance()
{
    // The pacer lives as long as the event dispatcher of the main thread whose passes it counts.
    static QPointer<PaintPacer> pacer;
    if (!pacer)
        pacer = new PaintPacer(QAbstractEventDispatcher::instance());
    return *pacer;
}

PaintPacer::PaintPacer(QAbstractEventDispatcher* dispatcher) : QObject(dispatcher)
{
    // Every pass of the loop, waiting or not, starts between these two signals.
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, &PaintPacer::StartPass);
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PaintPacer::StartPass);
    m_resume.setSingleShot(true);
    m_resume.setTimerType(Qt::PreciseTimer);
    m_resume.setInterval(0);
    connect(&m_resume, &QTimer::timeout, this, &PaintPacer::PaintWaiting);
}

void PaintPacer::Paint(QWidget* widget, const std::function<void()>& paint)
{
    if (widget == m_turn || (m_spent < kBudgetPerPass && m_waiting.empty() && !AnotherWaitedLonger(widget))) {
        const Clock::time_point start = Clock::now();
        paint();
        const Clock::time_point end = Clock::now();
        m_spent += end - start;
        const auto [entry, added] = m_lastFrame.insert_or_assign(widget, end);
        if (added)
            connect(widget, &QObject::destroyed, this, [this, widget] { m_lastFrame.erase(widget); });
        return;
    }
    Wait(widget);
    if (!m_resume.isActive())
        m_resume.start();
}

bool PaintPacer::AnotherWaitedLonger(const QWidget* widget) const
{
    const auto own = m_lastFrame.find(widget);
    if (own == m_lastFrame.end())
        return false;
    return std::any_of(m_lastFrame.begin(), m_lastFrame.end(),
                       [&](const auto& other) { return other.second < own->second; });
}

void PaintPacer::Wait(QWidget* widget)
{
    if (std::any_of(m_waiting.begin(), m_waiting.end(), [widget](const Waiting& waiting) { return waiting.widget == widget; }))
        return;
    const auto last = m_lastFrame.find(widget);
    const Clock::time_point lastFrame = last == m_lastFrame.end() ? Clock::time_point::min() : last->second;
    // After those whose last frame is as old or older: a widget that never painted goes first.
    const auto later = std::upper_bound(m_waiting.begin(), m_waiting.end(), lastFrame,
                                        [](Clock::time_point time, const Waiting& waiting) { return time < waiting.lastFrame; });
    m_waiting.insert(later, Waiting{widget, lastFrame});
}

void PaintPacer::PaintWaiting()
{
    while (!m_waiting.empty() && m_spent < kBudgetPerPass) {
        const QPointer<QWidget> widget = m_waiting.front().widget;
        m_waiting.pop_front();
        if (!widget)
            continue;
        // The widget's request comes back to Paint, which finds that it is the widget's turn.
        m_turn = widget;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(widget, &request);
        m_turn = nullptr;
    }
    if (!m_waiting.empty())
        m_resume.start();
}
