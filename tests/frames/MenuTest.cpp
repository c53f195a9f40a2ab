/*
 * Drives the menus of the running program and checks what its user sees: which menus the bar
 * holds, how the Window menu lists the open document windows, and which prompt the status bar's
 * first pane shows for the highlighted item. Each test calls StartProgram before it touches a
 * window, since the fixture's other methods work on the main window. Commands, keys and pointer
 * moves provide the input, and the event loop is left to settle or is polled before a result is
 * read.
 */
#include "FrameFixture.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"

#include "frames/MainFrame.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "platform/core/Resources.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSet>
#include <QTest>

namespace {

// The bar's titles while no document window is open. The ampersand marks the access key and is
// part of the action's text, so the comparison includes it.
const QStringList kFrameMenus{"&File", "&View", "&Help"};
const QStringList kDocumentMenus{"&File", "&Edit", "&View", "&Window", "&Help"};

} // namespace

TEST_F(FrameFixture, MenuBarFollowsTheDocumentWindows)
{
    StartProgram();
    EXPECT_EQ(MenuBarTitles(), kDocumentMenus);
    RunCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(MenuBarTitles(), kFrameMenus);
    RunCommand(ID_FILE_NEW);
    EXPECT_EQ(MenuBarTitles(), kDocumentMenus);
    // With a second window on the same document, closing one of the two must leave the document
    // menus in place; only closing the last brings back the frame's own.
    RunCommand(ID_WINDOW_NEW);
    ActiveDocumentWindow()->SendMessage(WM_CLOSE);
    EventLoopWait::UntilSettled();
    EXPECT_EQ(MenuBarTitles(), kDocumentMenus) << "one document window is still open";
    ActiveDocumentWindow()->SendMessage(WM_CLOSE);
    EventLoopWait::UntilSettled();
    EXPECT_EQ(MenuBarTitles(), kFrameMenus);
}

TEST_F(FrameFixture, RecentFilePlaceholderIsGreyed)
{
    StartProgram();
    // The File menu is looked up afresh in each pass, because the bar's menus change once the
    // document window closes. The placeholder must be greyed in both states.
    for (bool withDocument : {true, false}) {
        if (!withDocument)
            RunCommand(ID_FILE_CLOSE);
        QMenu* file = OpenMenu("&File");
        ASSERT_NE(file, nullptr);
        QAction* placeholder = MenuItem(file, "Recent File");
        ASSERT_NE(placeholder, nullptr);
        EXPECT_FALSE(placeholder->isEnabled());
        EXPECT_TRUE(MenuItem(file, "E&xit")->isEnabled());
        CloseMenus();
    }
}

TEST_F(FrameFixture, WindowMenuListsTheDocumentWindows)
{
    StartProgram();
    RunCommand(ID_WINDOW_NEW);
    RunCommand(ID_FILE_NEW);
    // The program starts with one window on Model1, ID_WINDOW_NEW adds Model1:2 and ID_FILE_NEW
    // adds Model2. The list is expected in the order of the menu's numbers, so windows[1] belongs
    // to the entry &2.
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 3u);

    QMenu* menu = OpenMenu("&Window");
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QAction* second = nullptr;
    for (QAction* action : menu->actions()) {
        // Window entries start with an ampersand and a digit, which tells them from items such as
        // &New Window. The ampersand is tested first so that at(1) is not read on an action
        // without text.
        if (!action->text().startsWith(QLatin1Char('&')) || !action->text().at(1).isDigit())
            continue;
        entries << action->text();
        EXPECT_TRUE(action->isEnabled()) << "the entries are left as they are";
        EXPECT_EQ(action->isChecked(), action->text() == "&3 Model2");
        EXPECT_EQ(action->statusTip(), "Activate this window");
        if (action->text() == "&2 Model1:2")
            second = action;
    }
    EXPECT_EQ(entries, QStringList({"&1 Model1:1", "&2 Model1:2", "&3 Model2"}));
    ASSERT_NE(second, nullptr);
    // Triggering the action runs its command but does not close the popup, hence CloseMenus before
    // the active window is checked.
    second->trigger();
    CloseMenus();
    EXPECT_EQ(ActiveDocumentWindow(), windows[1]);

    // Opening the menu again lists the windows afresh, without the earlier entries.
    ActiveDocumentWindow()->SendMessage(WM_CLOSE);
    menu = OpenMenu("&Window");
    ASSERT_NE(menu, nullptr);
    int count = 0;
    for (QAction* action : menu->actions())
        count += action->text().startsWith(QLatin1Char('&')) && action->text().at(1).isDigit();
    EXPECT_EQ(count, 2);
    CloseMenus();
}

TEST_F(FrameFixture, HighlightedItemShowsItsPromptUntilTheMenuCloses)
{
    StartProgram();
    EXPECT_EQ(PaneText(0), "Ready");
    QMenu* file = OpenMenu("&File");
    ASSERT_NE(file, nullptr);
    // Up from the top wraps round to the last item.
    QTest::keyClick(file, Qt::Key_Up);
    EventLoopWait::UntilSettled();
    // Confirms which item is highlighted before its prompt is checked, so that a failure tells a
    // wrong key step from a wrong prompt.
    ASSERT_EQ(file->activeAction(), MenuItem(file, "E&xit"));
    EXPECT_EQ(PaneText(0), "Quit the application; prompts to save documents");
    // The greyed placeholder is passed over.
    QTest::keyClick(file, Qt::Key_Up);
    EventLoopWait::UntilSettled();
    ASSERT_EQ(file->activeAction(), MenuItem(file, "P&rint Setup..."));
    EXPECT_EQ(PaneText(0), "Change the printer and printing options");
    QTest::keyClick(file, Qt::Key_Escape);
    CloseMenus();
    EXPECT_EQ(PaneText(0), "Ready");
}

TEST_F(FrameFixture, EveryItemWalkedByKeyShowsItsPrompt)
{
    const std::map<QString, QString> prompts{
        {"&New", "Create a new document"},
        {"&Open...", "Open an existing document"},
        {"&Close", "Close the active document"},
        {"&Save", "Save the active document"},
        {"Save &As...", "Save the active document with a new name"},
        {"&Print...", "Print the active document"},
        {"Print Pre&view", "Display full pages"},
        {"P&rint Setup...", "Change the printer and printing options"},
        {"E&xit", "Quit the application; prompts to save documents"},
        {"&Toolbar", "Show or hide the toolbar"},
        {"&Status Bar", "Show or hide the status bar"},
        {"&New Window", "Open another window for the active document"},
        {"&Cascade", "Arrange windows so they overlap"},
        {"&Tile", "Arrange windows as non-overlapping tiles"},
        {"&Arrange Icons", "Arrange icons at the bottom of the window"},
        {"S&plit", "Split the active window into panes"},
        {"&About Dravik...", "Display program information, version number and copyright"},
    };
    StartProgram();
    int visited = 0;
    for (const QString& title : MenuBarTitles()) {
        QMenu* menu = OpenMenu(title);
        ASSERT_NE(menu, nullptr) << title.toStdString();
        QSet<QAction*> seen;
        // Down wraps round at the end of the menu, so the walk ends at the first item seen before;
        // it also ends when nothing is highlighted.
        for (;;) {
            QTest::keyClick(menu, Qt::Key_Down);
            EventLoopWait::UntilSettled();
            QAction* item = menu->activeAction();
            if (!item || seen.contains(item))
                break;
            seen.insert(item);
            ++visited;
            const auto expected = prompts.find(item->text());
            // An item missing from the table is taken for a document window's entry, whose prompt
            // is the AFX_IDS_MDICHILD string.
            const QString prompt = expected != prompts.end() ? expected->second : AfxLoadString(AFX_IDS_MDICHILD);
            EXPECT_EQ(PaneText(0), prompt) << item->text().toStdString();
        }
        CloseMenus();
    }
    // Guards against a walk that ends at once in each menu and so checks next to nothing.
    EXPECT_GE(visited, 10);
}

TEST_F(FrameFixture, SystemMenuItemsShowTheirPrompts)
{
    StartProgram();
    QMenu* menu = ActiveDocumentWindow()->SubWindow()->systemMenu();
    ASSERT_NE(menu, nullptr);
    ActiveDocumentWindow()->SubWindow()->showSystemMenu();
    ASSERT_TRUE(EventLoopWait::Until([menu] { return menu->isVisible(); }));
    // Up from the top wraps round to the last item, Next, with Close above it.
    QTest::keyClick(menu, Qt::Key_Up);
    EventLoopWait::UntilSettled();
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), "Nex&t");
    EXPECT_EQ(PaneText(0), "Switch to the next document window");
    QTest::keyClick(menu, Qt::Key_Up);
    EventLoopWait::UntilSettled();
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), "&Close");
    EXPECT_EQ(PaneText(0), "Close the active window and prompts to save the documents");
    CloseMenus();
    EXPECT_EQ(PaneText(0), "Ready");
}

TEST_F(FrameFixture, AGreyedItemUnderThePointerShowsItsPrompt)
{
    StartProgram();
    QMenu* file = OpenMenu("&File");
    ASSERT_NE(file, nullptr);
    // The panel is the active pane of the new window: Print and Print Preview are greyed.
    QAction* print = MenuItem(file, "&Print...");
    QAction* preview = MenuItem(file, "Print Pre&view");
    QAction* exitItem = MenuItem(file, "E&xit");
    ASSERT_TRUE(print && preview && exitItem);
    ASSERT_FALSE(print->isEnabled());
    ASSERT_FALSE(preview->isEnabled());
    const QList<QAction*> items = file->actions();
    // MenuItem finds items by their text, which a separator normally lacks, so this one is located
    // by its place just before E&xit.
    QAction* separator = items[items.indexOf(exitItem) - 1];
    ASSERT_TRUE(separator->isSeparator());

    // The order matters: each step starts from where the one before left the pointer. Neighbouring
    // steps have different prompts, so a pane that was not updated cannot pass.
    const struct {
        QAction* item;
        const char* prompt;
    } steps[] = {
        {exitItem, "Quit the application; prompts to save documents"},
        {print, "Print the active document"},  // from an enabled item to a greyed one
        {preview, "Display full pages"},       // from greyed to greyed
        {exitItem, "Quit the application; prompts to save documents"},
        {print, "Print the active document"},
        {separator, ""},  // away from the greyed item, to none: the pane empties as for an enabled one
        {print, "Print the active document"},
    };
    for (const auto& step : steps) {
        Mouse::Move(file, file->actionGeometry(step.item).center());
        EXPECT_TRUE(EventLoopWait::Until([&] { return PaneText(0) == step.prompt; }))
            << step.item->text().toStdString() << ": " << PaneText(0).toStdString();
    }
    CloseMenus();
    EXPECT_EQ(PaneText(0), "Ready");
}
