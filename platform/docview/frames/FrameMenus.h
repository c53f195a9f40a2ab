#pragma once

#include "AfxTypes.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;
class QShortcut;

// The menus of a main window, built from menu resources, with one action per command shared by
// every menu that carries it, and the window's accelerator keys. An item's text is its name alone;
// the key that a resource writes after a tab becomes the action's shortcut, which the menu shows
// and assistive technology reads as the item's key.
class FrameMenus : public QObject {
public:
    using CommandHandler = std::function<void(UINT)>;
    using MenuHandler = std::function<void(QMenu*)>;

    FrameMenus(QMainWindow* window, CommandHandler onCommand, MenuHandler onMenuOpening);

    // The action of a command, made on first use, with the command's prompt as its status tip.
    QAction* Action(UINT nID);
    const std::map<UINT, QAction*>& Actions() const { return m_actions; }
    // Puts menu resource nIDResource on the window's menu bar.
    void ShowMenu(UINT nIDResource);
    // The keys of accelerator table nIDResource, serving wherever the window is active.
    void LoadAccelerators(UINT nIDResource);
    // Puts one entry per label (commands nFirstID to nLastID) in place of the placeholder item
    // nFirstID of a menu; without labels the placeholder comes back with its resource text.
    void ShowRecentFiles(QMenu* menu, UINT nFirstID, UINT nLastID, const QStringList& labels);

private:
    const std::vector<QMenu*>& Menus(UINT nIDResource);
    // Lets an item and the accelerator of the same key take turns: the item's action has the key
    // while it is enabled, the accelerator while the item is greyed. Either way the key reaches
    // the command, whose update rule then decides, however late the item is in following it.
    void ShareKey(QAction* action, QShortcut* accelerator);
    QShortcut* AcceleratorOf(const QKeySequence& key) const;

    QMainWindow* m_window;
    CommandHandler m_onCommand;
    MenuHandler m_onMenuOpening;
    std::map<UINT, QAction*> m_actions;
    std::map<UINT, std::vector<QMenu*>> m_menus;
    UINT m_shownMenu = 0;
    std::map<UINT, QString> m_resourceTexts;
    std::vector<QShortcut*> m_accelerators;
};
