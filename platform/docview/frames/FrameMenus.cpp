/*
 * Builds a window's menus from resource tables on first use and keeps one QAction per command
 * number, so that items with the same number share text, state and key. Menu items and accelerator
 * keys both end in m_onCommand. Menus and actions belong to the window and are kept for reuse when
 * the menu bar changes. ShareKey sees to it that a menu item and an accelerator with the same key
 * are not enabled together, whether the menus or the accelerators are loaded first.
 */
#include "FrameMenus.h"

#include "GreyedItemTips.h"
#include "Resources.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

FrameMenus::FrameMenus(QMainWindow* window, CommandHandler onCommand, MenuHandler onMenuOpening)
    : QObject(window), m_window(window), m_onCommand(std::move(onCommand)),
      m_onMenuOpening(std::move(onMenuOpening))
{
}

QAction* FrameMenus::Action(UINT nID)
{
    auto it = m_actions.find(nID);
    if (it != m_actions.end())
        return it->second;
    // The action starts without text, which is how Menus knows that it still has to be filled in.
    auto* action = new QAction(m_window);
    action->setStatusTip(AfxLoadPrompt(nID));
    connect(action, &QAction::triggered, this, [this, nID] { m_onCommand(nID); });
    m_actions.emplace(nID, action);
    return action;
}

const std::vector<QMenu*>& FrameMenus::Menus(UINT nIDResource)
{
    auto it = m_menus.find(nIDResource);
    if (it != m_menus.end())
        return it->second;
    std::vector<QMenu*> menus;
    if (const MenuResource* resource = AfxFindMenu(nIDResource)) {
        for (const PopupMenuResource& popup : resource->popups) {
            auto* menu = new QMenu(QString::fromUtf8(popup.text), m_window);
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { m_onMenuOpening(menu); });
            // The window hears every prompt of its menus, as it does those Qt sends.
            new GreyedItemTips(menu, m_window);
            for (const MenuItemResource& item : popup.items) {
                if (!item.text) {
                    menu->addSeparator();
                    continue;
                }
                QAction* action = Action(item.id);
                // Only the first item with this number sets text and key; a later one in another
                // menu shares them.
                if (action->text().isEmpty()) {
                    const QString text = QString::fromUtf8(item.text);
                    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
                    // "Save\tCtrl+S" gives the text "Save" and the key Ctrl+S. Without a tab the
                    // position is -1, for which left returns the whole text.
                    action->setText(text.left(tab));
                    m_resourceTexts.emplace(item.id, action->text());
                    if (tab >= 0) {
                        action->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::PortableText));
                        if (QShortcut* accelerator = AcceleratorOf(action->shortcut()))
                            ShareKey(action, accelerator);
                    }
                }
                // If the key is shared, this change also switches the accelerator on, through the
                // connection made in ShareKey.
                if (item.grayed)
                    action->setEnabled(false);
                menu->addAction(action);
            }
            menus.push_back(menu);
        }
    }
    // A number without a resource is stored too, with an empty list, and is not looked up again.
    return m_menus.emplace(nIDResource, std::move(menus)).first->second;
}

void FrameMenus::ShowMenu(UINT nIDResource)
{
    if (nIDResource == m_shownMenu)
        return;
    QMenuBar* bar = m_window->menuBar();
    // This only takes the menus off the bar; the window still owns them, so they can be shown
    // again later.
    bar->clear();
    for (QMenu* menu : Menus(nIDResource))
        bar->addMenu(menu);
    m_shownMenu = nIDResource;
}

void FrameMenus::LoadAccelerators(UINT nIDResource)
{
    const std::vector<AcceleratorResource>* table = AfxFindAccelerators(nIDResource);
    if (!table)
        return;
    // A key reaches the command whatever state its item was left in when its menu last opened,
    // and the command's update rule decides.
    for (const AcceleratorResource& accelerator : *table) {
        auto* shortcut = new QShortcut(QKeySequence(accelerator.key), m_window);
        shortcut->setContext(Qt::WindowShortcut);
        const UINT id = accelerator.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { m_onCommand(id); });
        m_accelerators.push_back(shortcut);
        // Covers the items made before this table was loaded; those made later find their
        // accelerator in Menus.
        for (const auto& [nID, action] : m_actions)
            if (action->shortcut() == shortcut->key())
                ShareKey(action, shortcut);
    }
}

QShortcut* FrameMenus::AcceleratorOf(const QKeySequence& key) const
{
    for (QShortcut* accelerator : m_accelerators)
        if (accelerator->key() == key)
            return accelerator;
    return nullptr;
}

// While the item is enabled, its key triggers the action; once it is greyed, the accelerator takes
// the key and sends the same command.
void FrameMenus::ShareKey(QAction* action, QShortcut* accelerator)
{
    // Two enabled holders of one key would make it ambiguous, and neither would get it.
    accelerator->setEnabled(!action->isEnabled());
    // With the accelerator as context object, the connection ends when either of the two is
    // deleted.
    connect(action, &QAction::enabledChanged, accelerator, [accelerator](bool enabled) {
        accelerator->setEnabled(!enabled);
    });
}

void FrameMenus::ShowRecentFiles(QMenu* menu, UINT nFirstID, UINT nLastID, const QStringList& labels)
{
    QAction* placeholder = Action(nFirstID);
    // Only the menu that holds the first entry is the recent-file menu; others are left alone.
    if (!menu->actions().contains(placeholder))
        return;
    // Take out the entries of the last time, then put the new ones in behind the first.
    for (auto it = m_actions.upper_bound(nFirstID); it != m_actions.end() && it->first <= nLastID; ++it)
        menu->removeAction(it->second);
    const auto resourceText = m_resourceTexts.find(nFirstID);
    // With no files the entry gets back its text from the resource, which an earlier list may have
    // replaced.
    placeholder->setText(labels.isEmpty() && resourceText != m_resourceTexts.end() ? resourceText->second
                                                                                   : labels.value(0));
    QAction* previous = placeholder;
    // The range limits the list: with numbers 100 to 103 and six labels, only the first four are
    // shown. Label 0 is already in the placeholder, so counting starts at 1.
    for (int i = 1; i < labels.size() && nFirstID + UINT(i) <= nLastID; ++i) {
        QAction* entry = Action(nFirstID + UINT(i));
        entry->setText(labels[i]);
        // Read anew each time, because every insertion shifts the positions. With the previous
        // entry at index 2 of 5, the new one goes before index 3; after the last entry, the null
        // pointer appends it.
        const QList<QAction*> actions = menu->actions();
        const qsizetype next = actions.indexOf(previous) + 1;
        menu->insertAction(next < actions.size() ? actions[next] : nullptr, entry);
        previous = entry;
    }
}
