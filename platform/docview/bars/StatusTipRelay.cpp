/*
 * Watches the object that owns it and hands the text of each status tip to the handler, swallowing
 * that event and letting others through.
 */
#include "StatusTipRelay.h"

#include <QStatusTipEvent>

StatusTipRelay::StatusTipRelay(QObject* watched, TipHandler onTip) : QObject(watched), m_onTip(std::move(onTip))
{
    watched->installEventFilter(this);
}

bool StatusTipRelay::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return false;
    m_onTip(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}
