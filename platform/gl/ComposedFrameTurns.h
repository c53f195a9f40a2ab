#pragma once

#include <QObject>

#include <chrono>
#include <unordered_map>
#include <utility>
#include <vector>

class ComposedSurface;

// Shares a paint of the window between the composed views that want a new frame in it. Qt paints
// every invalidated view of a window in one pass of the event loop, so a score of views turning
// on 10 ms timers would make each pass longer than the timers' interval, and the timers would
// fall behind. Here a pass draws new frames for a budget of time; the views beyond it show their
// last frame and are painted again. In the next pass that paints, as many of those that waited
// as the budget fits draw first, those whose last frame is the oldest; the others wait for them.
// A view that is not painted in that pass (covered, hidden) gives up its place.
class ComposedFrameTurns : public QObject {
public:
    static ComposedFrameTurns& Instance();

    // Whether the surface draws a new frame in the paint that it has begun; otherwise it waits,
    // and is painted again once control is back in the event loop.
    bool TakeTurn(ComposedSurface* surface);
    // The surface is going.
    void Forget(const ComposedSurface* surface);

private:
    using Clock = std::chrono::steady_clock;

    explicit ComposedFrameTurns(QObject* dispatcher);

    void StartPass() { ++m_pass; }
    void Wait(ComposedSurface* surface);

    // Those that waited in the last pass, the oldest frame first, as many as a pass fits.
    std::vector<const ComposedSurface*> DueOf(std::vector<const ComposedSurface*> waited) const;

    unsigned long m_pass = 0;
    // The pass that painted last, when it began to, and whether it drew a frame.
    unsigned long m_paintingPass = 0;
    Clock::time_point m_paintingSince;
    bool m_drew = false;
    // When the last frame drawn in that pass began.
    Clock::time_point m_frameSince;
    // What a frame takes, as the last ones took.
    Clock::duration m_frameCost{};
    std::unordered_map<const ComposedSurface*, Clock::time_point> m_lastFrame;
    // Those that waited in the last pass that painted, and have not drawn since.
    std::vector<const ComposedSurface*> m_due;
    // Those that wait in this one.
    std::vector<const ComposedSurface*> m_waiting;
};
