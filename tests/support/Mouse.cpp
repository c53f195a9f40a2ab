#include "support/Mouse.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// The widget of the window that the button went down in: the server's implicit grab gives that
// window every event until the button comes up.
QPointer<QWidget> pressedIn;

// The widget whose window the window system gives an event at a point of the widget: the
// nearest native one under the point.
QWidget* Receiver(QWidget* widget, QPoint point)
{
    if (pressedIn)
        return pressedIn;
    QWidget* topLevel = widget->window();
    QWidget* under = topLevel->childAt(widget->mapTo(topLevel, point));
    for (QWidget* candidate = under ? under : topLevel; candidate; candidate = candidate->parentWidget())
        if (candidate->windowHandle())
            return candidate;
    return topLevel;
}

// The point of the widget in the receiver's window. Through the common top-level window where
// there is one: a Wayland client knows no global place of its windows.
QPoint InReceiver(QWidget* receiver, QWidget* widget, QPoint point)
{
    if (receiver->window() == widget->window())
        return receiver->mapFrom(widget->window(), widget->mapTo(widget->window(), point));
    return receiver->mapFromGlobal(widget->mapToGlobal(point));
}

} // namespace

void Mouse::Press(QWidget* widget, QPoint point)
{
    QWidget* receiver = Receiver(widget, point);
    pressedIn = receiver;
    QTest::mousePress(receiver->windowHandle(), Qt::LeftButton, {}, InReceiver(receiver, widget, point));
}

void Mouse::Release(QWidget* widget, QPoint point)
{
    QWidget* receiver = Receiver(widget, point);
    pressedIn = nullptr;
    QTest::mouseRelease(receiver->windowHandle(), Qt::LeftButton, {}, InReceiver(receiver, widget, point));
}

void Mouse::Move(QWidget* widget, QPoint point)
{
    QWidget* receiver = Receiver(widget, point);
    QTest::mouseMove(receiver->windowHandle(), InReceiver(receiver, widget, point));
}

void Mouse::Click(QWidget* widget, QPoint point)
{
    Press(widget, point);
    Release(widget, point);
}

void Mouse::Drag(QWidget* widget, QPoint from, QPoint to, int steps)
{
    Press(widget, from);
    for (int step = 1; step <= steps; ++step)
        Move(widget, from + (to - from) * step / steps);
    Release(widget, to);
}

void Mouse::ClickIndicator(QAbstractButton* button)
{
    Click(button, QPoint(6, button->height() / 2));
}
