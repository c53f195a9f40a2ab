#include "Static.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QWidget>

void CStatic::EnableAccessiblePress(std::function<QString()> describe)
{
    m_describe = std::move(describe);
    // Pressed from the keyboard, it holds the focus as a button does, and assistive technology
    // reads it as focused; it is no tab stop, and the mouse passes through it.
    if (m_hWnd)
        m_hWnd->setFocusPolicy(Qt::ClickFocus);
}

QString CStatic::GetAccessibleDescription() const
{
    return m_describe ? m_describe() : QString();
}

void CStatic::DoAccessiblePress()
{
    QWidget* parent = m_hWnd ? m_hWnd->parentWidget() : nullptr;
    if (!parent)
        return;
    // The click goes where the mouse's would: to the widget beneath the control's middle. It is
    // posted, so that the reader's request is answered before whatever the click opens runs.
    const QPoint middle = m_hWnd->geometry().center();
    QWidget* target = parent->childAt(middle);
    if (!target)
        target = parent;
    const QPointF local = target->mapFrom(parent, QPointF(middle));
    const QPointF global = target->mapToGlobal(local);
    // A press of its own time, so that it counts as a new press for the window's activation.
    const auto now = quint64(QDeadlineTimer::current().deadline());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        auto* event = new QMouseEvent(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        event->setTimestamp(now);
        QCoreApplication::postEvent(target, event);
    }
}
