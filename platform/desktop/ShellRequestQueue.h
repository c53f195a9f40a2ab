#pragma once

#include "ShellRequest.h"

#include <QObject>
#include <deque>
#include <functional>

// The desktop's requests that wait to be carried out: one at a time, and only from the
// application's own event loop, never inside a modal dialog's or message box's loop, where the
// handler that opened it still waits on windows that a request could destroy. A request that is
// the same as one already waiting is not added again.
class ShellRequestQueue : public QObject {
public:
    explicit ShellRequestQueue(std::function<void(const ShellRequest& request)> carryOut);

    // Whether one more request may wait.
    bool HasRoom() const;
    bool IsEmpty() const { return m_waiting.empty(); }
    void Add(const ShellRequest& request);
    // Forgets the waiting requests, as the run is ending.
    void Clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the next request soon, from whatever loop runs then.
    void Schedule(int delayMs = 0);
    void RunNext();
    void WatchModalWindows(bool watch);

    std::function<void(const ShellRequest&)> m_carryOut;
    std::deque<ShellRequest> m_waiting;
    bool m_running = false;
    bool m_scheduled = false;
    bool m_watching = false;
};
