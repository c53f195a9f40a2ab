/*
 * Follows the pointer through a menu's mouse, leave and hide events, and compares the item under
 * it with the greyed item last prompted. The comparison runs in a queued call, and a tip goes out
 * only when it finds a change, so moving within one greyed item sends nothing more.
 */
#include "GreyedItemTips.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>

GreyedItemTips::GreyedItemTips(QMenu* menu, QObject* tipReceiver)
    : QObject(menu), m_menu(menu), m_tipReceiver(tipReceiver)
{
    menu->installEventFilter(this);
}

bool GreyedItemTips::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        m_pointer = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        m_pointer.reset();
        break;
    default:
        return false;
    }
    // Leaving an enabled item, the menu sends the empty tip itself, and it comes after this one.
    QMetaObject::invokeMethod(this, &GreyedItemTips::Update, Qt::QueuedConnection);
    return false;
}

void GreyedItemTips::Update()
{
    // Over an enabled item the old tip is not cleared, as an empty tip arriving now would wipe
    // that item's own prompt.
    QAction* under = m_pointer ? m_menu->actionAt(*m_pointer) : nullptr;
    const bool greyed = under && !under->isEnabled() && !under->isSeparator() && !under->statusTip().isEmpty();
    if (greyed) {
        if (under != m_shown)
            SendTip(under->statusTip());
        m_shown = under;
        return;
    }
    // An enabled item tells its own prompt.
    if (m_shown && !(under && under->isEnabled() && !under->isSeparator()))
        SendTip(QString());
    m_shown = nullptr;
}

void GreyedItemTips::SendTip(const QString& tip)
{
    QStatusTipEvent event(tip);
    QCoreApplication::sendEvent(m_tipReceiver, &event);
}
