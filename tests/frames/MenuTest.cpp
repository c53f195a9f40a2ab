#include "FrameFixture.h"

#include "frames/MainFrame.h"
#include "platform/MDIChildWnd.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace {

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
    RunCommand(ID_WINDOW_NEW);
    ActiveDocumentWindow()->SendMessage(WM_CLOSE);
    Pump(20);
    EXPECT_EQ(MenuBarTitles(), kDocumentMenus) << "one document window is still open";
    ActiveDocumentWindow()->SendMessage(WM_CLOSE);
    Pump(20);
    EXPECT_EQ(MenuBarTitles(), kFrameMenus);
}

TEST_F(FrameFixture, RecentFilePlaceholderIsGreyed)
{
    StartProgram();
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
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 3u);

    QMenu* menu = OpenMenu("&Window");
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QAction* second = nullptr;
    for (QAction* action : menu->actions()) {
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
    second->trigger();
    CloseMenus();
    Pump(20);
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
    Pump(20);
    ASSERT_EQ(file->activeAction(), MenuItem(file, "E&xit"));
    EXPECT_EQ(PaneText(0), "Quit the application; prompts to save documents");
    // The greyed placeholder is passed over.
    QTest::keyClick(file, Qt::Key_Up);
    Pump(20);
    ASSERT_EQ(file->activeAction(), MenuItem(file, "P&rint Setup..."));
    EXPECT_EQ(PaneText(0), "Change the printer and printing options");
    QTest::keyClick(file, Qt::Key_Escape);
    CloseMenus();
    Pump(20);
    EXPECT_EQ(PaneText(0), "Ready");
}

TEST_F(FrameFixture, SystemMenuItemsShowTheirPrompts)
{
    StartProgram();
    QMenu* menu = ActiveDocumentWindow()->SubWindow()->systemMenu();
    ASSERT_NE(menu, nullptr);
    ActiveDocumentWindow()->SubWindow()->showSystemMenu();
    Pump(20);
    ASSERT_TRUE(menu->isVisible());
    // Up from the top wraps round to the last item, Close.
    QTest::keyClick(menu, Qt::Key_Up);
    Pump(20);
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), "&Close");
    EXPECT_EQ(PaneText(0), "Close the active window and prompts to save the documents");
    CloseMenus();
    EXPECT_EQ(PaneText(0), "Ready");
}
