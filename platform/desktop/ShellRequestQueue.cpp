#include "ShellRequestQueue.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

// Far more than the desktop sends at once; each request is 64 KiB at most.
constexpr size_t kMaxWaiting = 1024;
// A modal loop whose window has closed ends within a few events.
constexpr int kUnwindRetryMs = 10;

} // namespace

ShellRequestQueue::ShellRequestQueue(std::function<void(const ShellRequest&)> carryOut) : m_carryOut(std::move(carryOut)) {}

bool ShellRequestQueue::HasRoom() const
{
    return m_waiting.size() < kMaxWaiting;
}

void ShellRequestQueue::Add(const ShellRequest& request)
{
    if (std::find(m_waiting.begin(), m_waiting.end(), request) == m_waiting.end())
        m_waiting.push_back(request);
    Schedule();
}

void ShellRequestQueue::Clear()
{
    m_waiting.clear();
}

void ShellRequestQueue::Schedule(int delayMs)
{
    if (m_scheduled || m_running || m_waiting.empty())
        return;
    m_scheduled = true;
    QTimer::singleShot(delayMs, this, &ShellRequestQueue::RunNext);
}

void ShellRequestQueue::RunNext()
{
    m_scheduled = false;
    if (m_running || m_waiting.empty())
        return;
    // Woken when a modal window closes; no look in between.
    if (QApplication::activeModalWidget()) {
        WatchModalWindows(true);
        return;
    }
    // Its window has gone, but the loop still has to return to the handler that opened it.
    if (QThread::currentThread()->loopLevel() > 1) {
        Schedule(kUnwindRetryMs);
        return;
    }
    WatchModalWindows(false);
    const ShellRequest request = m_waiting.front();
    m_waiting.pop_front();
    m_running = true;
    m_carryOut(request);
    m_running = false;
    Schedule();
}

void ShellRequestQueue::WatchModalWindows(bool watch)
{
    if (std::exchange(m_watching, watch) == watch)
        return;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ShellRequestQueue::eventFilter(QObject*, QEvent* event)
{
    // The windows that a modal window blocked are told when it closes.
    if (event->type() == QEvent::WindowUnblocked)
        Schedule();
    return false;
}
