/*
 * Times the queue by marking each posted move as sent, then as arrived when the event filter sees
 * it on the target, ahead of the widget's own handler.
 */
#include "InputDelayProbe.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

InputDelayProbe::InputDelayProbe(QWidget* target) : m_target(target)
{
    m_target->installEventFilter(this);
    Start();
}

InputDelayProbe::~InputDelayProbe()
{
    m_target->removeEventFilter(this);
}

void InputDelayProbe::Send()
{
    const QPointF point(m_target->width() / 2.0, m_target->height() / 2.0);
    MarkSent();
    // Allocated with new because the event queue takes ownership and deletes it.
    QCoreApplication::postEvent(m_target, new QMouseEvent(QEvent::MouseMove, point, m_target->mapToGlobal(point),
                                                          Qt::NoButton, Qt::NoButton, Qt::NoModifier));
}

bool InputDelayProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::MouseMove)
        MarkArrived();
    return false;
}
