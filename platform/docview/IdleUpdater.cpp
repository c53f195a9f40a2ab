/*
 * Runs an update once the event loop is about to wait, if an event since the last update may have
 * changed something. The application-wide filter marks the update as pending, and the dispatcher's
 * signal carries it out, so a burst of events costs one update.
 */
#include "IdleUpdater.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

IdleUpdater::IdleUpdater(std::function<void()> update) : m_update(std::move(update))
{
    QCoreApplication::instance()->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &IdleUpdater::OnAboutToBlock);
}

bool IdleUpdater::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::NonClientAreaMouseMove:
        break;
    default:
        // What the update itself changes (enabling a button, say) needs no further update.
        if (!m_bUpdating)
            m_bPending = true;
        break;
    }
    // Never consumes the event: the filter only watches.
    return false;
}

void IdleUpdater::OnAboutToBlock()
{
    if (!m_bPending || m_bUpdating)
        return;
    // Cleared before the call, while m_bUpdating keeps a nested event loop inside the update from
    // starting a second one.
    m_bPending = false;
    m_bUpdating = true;
    m_update();
    m_bUpdating = false;
}
