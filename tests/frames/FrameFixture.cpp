#include "FrameFixture.h"

#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"

#include "frames/MainFrame.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

void FrameFixture::StartProgram()
{
    StartApp();
    QWidget* window = MainFrame()->m_hWnd;
    window->show();
    ASSERT_TRUE(EventLoopWait::UntilActive(window));
    // Under Weston the pointer rests in the output's far corner, under the window that the kiosk
    // shell shows over all of it; its enter comes once the compositor next looks, and would undo
    // a test's hover that came before it.
    if (ComposedScreen::IsWayland()) {
        ASSERT_TRUE(EventLoopWait::Until([window] { return window->underMouse(); }));
    }
    EventLoopWait::UntilSettled();
}

QStringList FrameFixture::MenuBarTitles() const
{
    QStringList titles;
    for (QAction* action : static_cast<QMainWindow*>(MainFrame()->m_hWnd)->menuBar()->actions())
        titles << action->text();
    return titles;
}

QMenu* FrameFixture::OpenMenu(const QString& title) const
{
    QMenuBar* bar = static_cast<QMainWindow*>(MainFrame()->m_hWnd)->menuBar();
    for (QAction* action : bar->actions()) {
        if (action->text() != title)
            continue;
        const QPoint centre = bar->actionGeometry(action).center();
        Mouse::Click(bar, centre);
        QMenu* menu = action->menu();
        return EventLoopWait::Until([menu] { return menu->isVisible(); }) ? menu : nullptr;
    }
    return nullptr;
}

QAction* FrameFixture::MenuItem(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void FrameFixture::CloseMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    EventLoopWait::UntilSettled();
}

QToolButton* FrameFixture::ToolButton(UINT nID) const
{
    CToolBar& bar = MainFrame()->m_wndToolBar;
    return qobject_cast<QToolButton*>(bar.ToolBar()->widgetForAction(bar.ButtonAction(nID)));
}

QString FrameFixture::PaneText(int index) const
{
    return MainFrame()->m_wndStatusBar.GetPaneText(index);
}

void FrameFixture::PressKey(QKeyCombination key) const
{
    QWidget* window = MainFrame()->m_hWnd;
    // Keys reach the window's shortcuts while it is the active one: on Wayland it is again only
    // once the compositor has given it back the keyboard that a closed menu took.
    EventLoopWait::UntilActive(window);
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    EventLoopWait::UntilSettled();
}

void FrameFixture::RunCommand(UINT nID) const
{
    MainFrame()->ExecuteCommand(nID);
    EventLoopWait::UntilSettled();
}

bool FrameFixture::DialogOpensDuring(const std::function<void()>& action)
{
    bool opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    closer.start(20);
    action();
    EventLoopWait::UntilSettled();
    return opened;
}
