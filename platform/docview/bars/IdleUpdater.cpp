/*
 * Notes that an update is due as events pass through the application, and runs it once when the
 * event dispatcher is about to block, however many events came before. The filter swallows no
 * event.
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
        if (!m_updating)
            m_pending = true;
        break;
    }
    return false;
}

void IdleUpdater::OnAboutToBlock()
{
    if (!m_pending || m_updating)
        return;
    // Cleared before the update runs, so that a Request() made during it survives and brings
    // another update.
    m_pending = false;
    m_updating = true;
    m_update();
    m_updating = false;
}
