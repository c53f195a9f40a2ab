#include "support/Mouse.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// The window that the button went down in: the server's implicit grab gives it every event until
// the button comes up.
QPointer<QWindow> pressedIn;

// The window that the window system gives an event at a point of the screen.
QWindow* Receiver(QWidget* widget, QPoint global)
{
    if (pressedIn)
        return pressedIn;
    QWidget* topLevel = widget->window();
    QWidget* under = topLevel->childAt(topLevel->mapFromGlobal(global));
    for (QWidget* candidate = under ? under : topLevel; candidate; candidate = candidate->parentWidget())
        if (QWindow* window = candidate->windowHandle())
            return window;
    return topLevel->windowHandle();
}

} // namespace

void Mouse::Press(QWidget* widget, QPoint point)
{
    const QPoint global = widget->mapToGlobal(point);
    pressedIn = Receiver(widget, global);
    QTest::mousePress(pressedIn, Qt::LeftButton, {}, pressedIn->mapFromGlobal(global));
}

void Mouse::Release(QWidget* widget, QPoint point)
{
    const QPoint global = widget->mapToGlobal(point);
    QWindow* window = Receiver(widget, global);
    pressedIn = nullptr;
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
}

void Mouse::Move(QWidget* widget, QPoint point)
{
    const QPoint global = widget->mapToGlobal(point);
    QWindow* window = Receiver(widget, global);
    QTest::mouseMove(window, window->mapFromGlobal(global));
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
