/*
 * Takes focus on a click and tracks the mouse without a pressed button; the empty focus handlers
 * skip QWidget's repaint.
 */
#include "ViewWidget.h"

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

QPaintEngine* ViewWidget::paintEngine() const
{
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

void ViewWidget::focusInEvent(QFocusEvent*) {}

void ViewWidget::focusOutEvent(QFocusEvent*) {}
