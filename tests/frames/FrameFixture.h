#pragma once

#include "support/AppFixture.h"

#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QToolButton;

// The running program seen as its user sees the main window: menus, toolbar buttons, the status
// bar's panes and keys pressed in the window.
class FrameFixture : public AppFixture {
protected:
    // Starts the program and makes its main window the active window, as keys need.
    void StartProgram();

    QStringList MenuBarTitles() const;
    // Opens a menu of the menu bar as a click on its title does; its update rules run.
    QMenu* OpenMenu(const QString& title) const;
    // The item of an open menu by its text.
    static QAction* MenuItem(QMenu* menu, const QString& text);
    static void CloseMenus();

    QToolButton* ToolButton(UINT nID) const;
    // The message pane and the indicator panes.
    QString PaneText(int index) const;
    // Presses a key combination in the main window.
    void PressKey(QKeyCombination key) const;
    // Carries out a command as its menu item or button would.
    void RunCommand(UINT nID) const;
    // Whether a modal dialog came up, which is then cancelled.
    static bool DialogOpensDuring(const std::function<void()>& action);
};
