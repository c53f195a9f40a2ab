#include "ComposedFrameTurns.h"

#include "ComposedSurface.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// A pass draws at least one frame whatever it costs, and further ones only while it has spent
// less than this. A pass that paints comes once a frame of the compositor's (60 a second, say),
// so the timers and input keep most of the main thread's time.
constexpr std::chrono::milliseconds kBudgetPerPass{6};

template <typename Surfaces>
bool Holds(const Surfaces& surfaces, const ComposedSurface* surface)
{
    return std::find(surfaces.begin(), surfaces.end(), surface) != surfaces.end();
}

template <typename Surfaces>
void Drop(Surfaces& surfaces, const ComposedSurface* surface)
{
    surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), surface), surfaces.end());
}

} // namespace

ComposedFrameTurns& ComposedFrameTurns::Instance()
{
    // Lives as long as the event dispatcher of the main thread whose passes it counts.
    static QPointer<ComposedFrameTurns> turns;
    if (!turns)
        turns = new ComposedFrameTurns(QAbstractEventDispatcher::instance());
    return *turns;
}

ComposedFrameTurns::ComposedFrameTurns(QObject* dispatcher) : QObject(dispatcher)
{
    // Every pass of the loop, waiting or not, starts between these two signals.
    auto* events = static_cast<QAbstractEventDispatcher*>(dispatcher);
    connect(events, &QAbstractEventDispatcher::awake, this, &ComposedFrameTurns::StartPass);
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, &ComposedFrameTurns::StartPass);
}

bool ComposedFrameTurns::TakeTurn(ComposedSurface* surface)
{
    const Clock::time_point now = Clock::now();
    if (m_paintingPass != m_pass) {
        m_paintingPass = m_pass;
        m_paintingSince = now;
        m_drew = false;
        m_due = DueOf(std::exchange(m_waiting, {}));
    } else if (m_drew) {
        // The frame before this paint is done: what it took tells how many a pass fits.
        m_frameCost = (3 * m_frameCost + (now - m_frameSince)) / 4;
    }
    const bool due = m_due.empty() || Holds(m_due, surface);
    if (due && (!m_drew || now - m_paintingSince < kBudgetPerPass)) {
        m_drew = true;
        m_frameSince = now;
        m_lastFrame[surface] = now;
        Drop(m_due, surface);
        return true;
    }
    Wait(surface);
    return false;
}

std::vector<const ComposedSurface*> ComposedFrameTurns::DueOf(std::vector<const ComposedSurface*> waited) const
{
    const auto lastFrame = [this](const ComposedSurface* surface) {
        const auto last = m_lastFrame.find(surface);
        return last == m_lastFrame.end() ? Clock::time_point::min() : last->second;
    };
    std::stable_sort(waited.begin(), waited.end(),
                     [&](const ComposedSurface* a, const ComposedSurface* b) { return lastFrame(a) < lastFrame(b); });
    const auto fits = m_frameCost.count() > 0 ? std::size_t(kBudgetPerPass / m_frameCost) : waited.size();
    waited.resize(std::min(waited.size(), std::max<std::size_t>(fits, 1)));
    return waited;
}

void ComposedFrameTurns::Wait(ComposedSurface* surface)
{
    if (Holds(m_waiting, surface))
        return;
    m_waiting.push_back(surface);
    // Asked once the window's paint is over: an update within it would be lost with the pass.
    QMetaObject::invokeMethod(
        this,
        [this, surface] {
            if ((Holds(m_waiting, surface) || Holds(m_due, surface)) && surface->Widget())
                surface->Widget()->update();
        },
        Qt::QueuedConnection);
}

void ComposedFrameTurns::Forget(const ComposedSurface* surface)
{
    Drop(m_due, surface);
    Drop(m_waiting, surface);
    m_lastFrame.erase(surface);
}
