#pragma once

#include <QObject>
#include <functional>

// Runs an idle-time update (toolbar buttons, status panes) when the event loop is about to wait
// for events, once after anything happened that can change what the update shows. Timer ticks,
// paints and bare pointer moves change nothing, so a program that only animates or sits still
// does no update work.
class IdleUpdater : public QObject {
public:
    explicit IdleUpdater(std::function<void()> update);

    // Asks for an update at the next idle time, for changes that arrive without a Qt event.
    void Request() { m_pending = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAboutToBlock();

    std::function<void()> m_update;
    bool m_pending = true;
    bool m_updating = false;
};
