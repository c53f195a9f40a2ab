#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <unordered_map>

class QAbstractEventDispatcher;
class QWidget;

// Shares the event loop between the views that paint on a surface of their own and everything
// else. Qt paints every invalidated view of that kind in one pass of the loop, so a score of
// views turning on 10 ms timers makes each pass longer than the timers' interval and the timers
// fall behind, ticking only as often as all the views together can be painted. Here a pass
// paints views for a budget of time; the views still waiting paint in later passes, with the
// timers and the input that came due in between. The view whose last frame is the oldest paints
// first: in the order they asked, the views whose timers come first in a pass would paint more.
// So a view paints at once only while no other view has gone longer without a frame; otherwise
// it waits for the next pass, by which time the requests of the views whose timers came later in
// this pass are waiting beside it.
class PaintPacer : public QObject {
public:
    static PaintPacer& Instance();

    // Runs paint, the painting of widget, now or once its turn comes.
    void Paint(QWidget* widget, const std::function<void()>& paint);

private:
    using Clock = std::chrono::steady_clock;

    struct Waiting {
        QPointer<QWidget> widget;
        Clock::time_point lastFrame;
    };

    explicit PaintPacer(QAbstractEventDispatcher* dispatcher);

    void StartPass() { m_spent = {}; }
    // Whether another widget's last frame is older than the widget's: it may be asking in the
    // same pass, its request still on its way.
    bool AnotherWaitedLonger(const QWidget* widget) const;
    void Wait(QWidget* widget);
    void PaintWaiting();

    Clock::duration m_spent{};
    // Oldest last frame first.
    std::deque<Waiting> m_waiting;
    // When each widget that has painted through the pacer last did.
    std::unordered_map<const QWidget*, Clock::time_point> m_lastFrame;
    QWidget* m_turn = nullptr;
    // A timer, not a posted event, resumes: the loop runs its timers at most every other pass
    // while posted events keep coming.
    QTimer m_resume;
};
