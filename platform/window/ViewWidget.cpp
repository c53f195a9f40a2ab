#include "ViewWidget.h"

#include "PaintPacer.h"
#include "WndAccessible.h"

#include <QEvent>

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // A surface that its view paints: a canvas to assistive technology, named by its view.
    setProperty(kAccessibleRoleProperty, int(QAccessible::Canvas));
}

QPaintEngine* ViewWidget::paintEngine() const
{
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

bool ViewWidget::event(QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest || !testAttribute(Qt::WA_PaintOnScreen))
        return QWidget::event(event);
    PaintPacer::Instance().Paint(this, [&] { QWidget::event(event); });
    return true;
}

void ViewWidget::focusInEvent(QFocusEvent*) {}

void ViewWidget::focusOutEvent(QFocusEvent*) {}
