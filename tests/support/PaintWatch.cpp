/*
 * Keeps the set of objects shown or resized since their last paint, through an event filter on the
 * whole application.
 */
#include "support/PaintWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

PaintWatch::PaintWatch()
{
    qApp->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    qApp->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
        m_owing.insert(watched);
        break;
    case QEvent::Paint:
        m_owing.erase(watched);
        break;
    default:
        break;
    }
    return false;
}

bool PaintWatch::HasPainted(const QWidget* widget) const
{
    // An object not in the set owes nothing, so one shown before the watch began counts as
    // painted.
    return !m_owing.count(widget) || !widget->isVisible() || widget->size().isEmpty();
}
