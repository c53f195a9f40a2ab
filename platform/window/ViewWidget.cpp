#include "ViewWidget.h"

#include "PaintPacer.h"
#include "VisibilityWatch.h"
#include "WndAccessible.h"

#include <QCoreApplication>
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

void ViewWidget::SetObscured(bool obscured)
{
    if (obscured == m_obscured)
        return;
    m_obscured = obscured;
    if (m_obscured || !m_paintHeld)
        return;
    m_paintHeld = false;
    // Qt still holds the invalid area and asks no more while it waits for its request.
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
}

bool ViewWidget::event(QEvent* event)
{
    // A new window starts out seen until the server says otherwise.
    if (event->type() == QEvent::WinIdChange) {
        SetObscured(false);
        VisibilityWatch::Instance().Watch(this);
    }
    if (event->type() != QEvent::UpdateRequest || !testAttribute(Qt::WA_PaintOnScreen))
        return QWidget::event(event);
    // Frames that nobody can see are not drawn; the view's state goes on changing meanwhile.
    if (m_obscured) {
        m_paintHeld = true;
        return true;
    }
    PaintPacer::Instance().Paint(this, [&] { QWidget::event(event); });
    return true;
}

void ViewWidget::focusInEvent(QFocusEvent*) {}

void ViewWidget::focusOutEvent(QFocusEvent*) {}
