/*
 * Drives the main window through its menus, toolbar, keys and window commands, and checks that
 * what each route allows agrees with the open document windows and the active pane. Every case
 * works on a fresh fixture object, and StartProgram leaves one document window open, so the window
 * counts below start from one. Command states are read from menu items, tool buttons or a CCmdUI,
 * usually after the event loop has settled so that they have caught up with the last change. The
 * later cases judge Tile, Cascade and Arrange by sub-window geometry, measured against the
 * viewport of the MDI area.
 */
#include "FrameFixture.h"

#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"

#include "frames/MainFrame.h"
#include "platform/core/CmdUI.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "view/RenderView.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

TEST_F(FrameFixture, EditCommandsAreNeverEnabled)
{
    StartProgram();
    QMenu* edit = OpenMenu("&Edit");
    ASSERT_NE(edit, nullptr);
    for (const char* item : {"&Undo", "Cu&t", "&Copy", "&Paste"}) {
        // The assertion ends the case on a missing item, since the next line dereferences the same
        // lookup.
        ASSERT_NE(MenuItem(edit, item), nullptr) << item;
        EXPECT_FALSE(MenuItem(edit, item)->isEnabled()) << item;
    }
    CloseMenus();

    // The order matters: the first pass uses the window from StartProgram, and the second closes
    // it before looking at the same buttons again.
    for (bool withDocument : {true, false}) {
        if (!withDocument)
            RunCommand(ID_FILE_CLOSE);
        EventLoopWait::UntilSettled();
        for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
            EXPECT_FALSE(ToolButton(id)->isEnabled()) << id;
    }
}

TEST_F(FrameFixture, EditKeysDoNothing)
{
    StartProgram();
    const QString title = MainFrame()->GetWindowText();
    const QKeyCombination keys[] = {
        Qt::CTRL | Qt::Key_Z,         Qt::CTRL | Qt::Key_X,      Qt::CTRL | Qt::Key_C,
        Qt::CTRL | Qt::Key_V,         Qt::ALT | Qt::Key_Backspace, Qt::SHIFT | Qt::Key_Delete,
        Qt::CTRL | Qt::Key_Insert,    Qt::SHIFT | Qt::Key_Insert,
    };
    for (QKeyCombination key : keys) {
        // The key is pressed inside the probe, so one press serves both the dialog check and the
        // three checks after it, which show that windows, title and menu bar are as before.
        EXPECT_FALSE(DialogOpensDuring([&] { PressKey(key); })) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(DocumentWindows().size(), 1u);
        EXPECT_EQ(MainFrame()->GetWindowText(), title);
        EXPECT_EQ(MenuBarTitles().size(), 5);
    }
}

TEST_F(FrameFixture, AcceleratorsServeWithAndWithoutADocumentWindow)
{
    StartProgram();
    // Closing the only window first makes the next Ctrl+N run with no document window and the one
    // after it with one, so the counts go 0, 1, 2.
    RunCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(DocumentWindows().empty());
    PressKey(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(DocumentWindows().size(), 1u);
    PressKey(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(DocumentWindows().size(), 2u);
    EXPECT_TRUE(DialogOpensDuring([&] { PressKey(Qt::CTRL | Qt::Key_O); })) << "the file dialog";
}

TEST_F(FrameFixture, PrintIsEnabledWhileThe3DViewIsTheActivePane)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "under Weston a key that QTest sends after a click at times never reaches the shortcuts (open)";
    StartProgram();
    CMDIChildWnd* window = ActiveDocumentWindow();
    CRenderView* view = RenderViewOf(window);
    ASSERT_NE(view, nullptr);
    // Compares every route to printing with one expected value: tool button, both menu items and
    // Ctrl+P. The menu is closed before the key is sent, because an open popup would receive it. A
    // failed ASSERT in here leaves only the lambda, and the case goes on.
    const auto expectPrint = [&](bool enabled) {
        EventLoopWait::UntilSettled();
        EXPECT_EQ(ToolButton(ID_FILE_PRINT)->isEnabled(), enabled);
        QMenu* file = OpenMenu("&File");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(MenuItem(file, "&Print...")->isEnabled(), enabled);
        EXPECT_EQ(MenuItem(file, "Print Pre&view")->isEnabled(), enabled);
        CloseMenus();
        EXPECT_EQ(DialogOpensDuring([&] { PressKey(Qt::CTRL | Qt::Key_P); }), enabled) << "the print dialog";
    };
    // A new window starts with its first pane active: the panel where there is one.
    expectPrint(window->GetActiveView() == view);

    Mouse::Click(view->m_hWnd, view->m_hWnd->rect().center());
    // Unless the click has made the view active, the expectation of true below has no basis.
    ASSERT_EQ(window->GetActiveView(), view);
    expectPrint(true);
}

TEST_F(FrameFixture, AKeyShownOnAnItemReachesItsCommandWhateverStateTheItemWasLeftIn)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "under Weston a key that QTest sends after a dialog at times never reaches the shortcuts (open)";
    StartProgram();
    CMDIChildWnd* window = ActiveDocumentWindow();
    CRenderView* view = RenderViewOf(window);
    ASSERT_NE(view, nullptr);
    // The sequence below needs the panel active at first, so that the first F6 leads to the view
    // and the second away from it.
    ASSERT_NE(window->GetActiveView(), view);
    EventLoopWait::UntilSettled();
    QMenu* file = OpenMenu("&File");
    ASSERT_NE(file, nullptr);
    // The action is kept after the menu closes, so its state can be read later without opening the
    // menu between the keys.
    QAction* print = MenuItem(file, "&Print...");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    CloseMenus();
    ASSERT_FALSE(print->isEnabled());

    // The keys come one after the other, with no idle time between them for the item to follow:
    // F6 makes the 3D view active, and Ctrl+P prints while its item is still greyed; F6 makes the
    // panel active again, and Ctrl+P does nothing while its item is still enabled.
    QWidget* target = MainFrame()->m_hWnd;
    // The focus widget is looked up again for each key, since F6 changes the active pane; with no
    // focus widget the main window itself gets the key.
    const auto keys = [&](std::initializer_list<QKeyCombination> combinations) {
        for (QKeyCombination key : combinations)
            QTest::keyClick(target->focusWidget() ? target->focusWidget() : target, key.key(), key.keyboardModifiers());
    };
    EXPECT_TRUE(DialogOpensDuring([&] { keys({Qt::Key_F6, Qt::CTRL | Qt::Key_P}); })) << "the print dialog";
    // These two assertions set up the opposite case: the view is active and the item enabled
    // before F6 moves away again.
    ASSERT_EQ(window->GetActiveView(), view);
    ASSERT_TRUE(print->isEnabled());
    // With no window manager on the test's display, the main window is active again as the
    // dialog closes only by chance: activate it as a window manager would.
    target->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(target));
    EXPECT_FALSE(DialogOpensDuring([&] { keys({Qt::Key_F6, Qt::CTRL | Qt::Key_P}); }));
    EXPECT_NE(window->GetActiveView(), view);
    EXPECT_FALSE(print->isEnabled());
    // With its item enabled the key works through it alone: one holder, no ambiguity.
    QAction* newItem = MenuItem(file, "&New");
    ASSERT_NE(newItem, nullptr);
    EXPECT_TRUE(newItem->isEnabled());
    // Qt triggers no action when two enabled ones share a key, so a second window shows that only
    // one held Ctrl+N.
    PressKey(Qt::CTRL | Qt::Key_N);
    EXPECT_EQ(DocumentWindows().size(), 2u);
}

TEST_F(FrameFixture, F6MakesThe3DViewTheActivePane)
{
    StartProgram();
    CMDIChildWnd* window = ActiveDocumentWindow();
    CRenderView* view = RenderViewOf(window);
    ASSERT_NE(view, nullptr);
    // With a single pane the view is active from the start, and F6 would have no change to show.
    if (window->GetActiveView() == view)
        GTEST_SKIP() << "the document window has no second pane to start in";
    EventLoopWait::UntilSettled();
    EXPECT_FALSE(ToolButton(ID_FILE_PRINT)->isEnabled());
    PressKey(QKeyCombination(Qt::Key_F6));
    EXPECT_EQ(window->GetActiveView(), view);
    EXPECT_TRUE(ToolButton(ID_FILE_PRINT)->isEnabled());
}

TEST_F(FrameFixture, DocumentCommandsNeedADocumentWindow)
{
    StartProgram();
    // Asks the command's own update rule through a CCmdUI and compares the button with the answer,
    // so the case holds whether or not the rule enables the command at that moment.
    const auto expectButtonFollowsItsRule = [&](UINT id) {
        EventLoopWait::UntilSettled();
        CCmdUI state(id);
        state.DoUpdate(MainFrame(), TRUE);
        EXPECT_EQ(ToolButton(id)->isEnabled(), state.IsEnabled()) << id;
    };
    expectButtonFollowsItsRule(ID_FILE_SAVE);
    RunCommand(ID_FILE_CLOSE);
    EventLoopWait::UntilSettled();
    EXPECT_FALSE(ToolButton(ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(ToolButton(ID_FILE_PRINT)->isEnabled());
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT})
        EXPECT_TRUE(ToolButton(id)->isEnabled()) << id;
    // Without a document window the Window commands have nothing to act on, and are refused.
    for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
        CCmdUI state(id);
        state.DoUpdate(MainFrame(), TRUE);
        EXPECT_FALSE(state.IsEnabled()) << id;
    }
    // Being disabled is not enough: the command sent directly must open no window either.
    RunCommand(ID_WINDOW_NEW);
    EXPECT_TRUE(DocumentWindows().empty());
    RunCommand(ID_FILE_NEW);
    expectButtonFollowsItsRule(ID_FILE_SAVE);
    expectButtonFollowsItsRule(ID_FILE_PRINT);
}

TEST_F(FrameFixture, TileLeavesNoOverlap)
{
    StartProgram();
    // Alternates New and New Window, two of each, which with the first window makes five.
    for (int i = 0; i < 4; ++i)
        RunCommand(i % 2 ? ID_WINDOW_NEW : ID_FILE_NEW);
    QMdiArea* area = MainFrame()->MDIClient();
    for (size_t count : {2u, 3u, 5u}) {
        // The list is fetched anew on each turn, and settling lets the close take effect before
        // the next count. The rounds go from five down to two, then up to three and five.
        while (DocumentWindows().size() > count) {
            DocumentWindows().back()->SendMessage(WM_CLOSE);
            EventLoopWait::UntilSettled();
        }
        while (DocumentWindows().size() < count)
            RunCommand(ID_FILE_NEW);
        ASSERT_EQ(DocumentWindows().size(), count);
        // Tiling has to restore a maximised window too, so one is maximised before each round.
        ActiveDocumentWindow()->SubWindow()->showMaximized();
        RunCommand(ID_WINDOW_TILE_HORZ);
        // Tiles that stay inside the viewport, never overlap and add up to its area must fill it
        // without gaps. In an 800 by 600 viewport, two tiles of 800 by 300 give 240000 each,
        // 480000 together.
        int covered = 0;
        const std::vector<CMDIChildWnd*> windows = DocumentWindows();
        for (size_t i = 0; i < windows.size(); ++i) {
            const QRect tile = windows[i]->SubWindow()->geometry();
            EXPECT_FALSE(windows[i]->SubWindow()->isMaximized());
            EXPECT_TRUE(area->viewport()->rect().contains(tile)) << count;
            covered += tile.width() * tile.height();
            // Starting at i + 1 compares each pair once, ten pairs for five windows.
            for (size_t j = i + 1; j < windows.size(); ++j)
                EXPECT_FALSE(tile.intersects(windows[j]->SubWindow()->geometry())) << count << ": " << i << ", " << j;
        }
        const QSize room = area->viewport()->size();
        EXPECT_EQ(covered, room.width() * room.height()) << count;
    }
    // Two windows tile one above the other, each as wide as the area.
    while (DocumentWindows().size() > 2) {
        DocumentWindows().back()->SendMessage(WM_CLOSE);
        EventLoopWait::UntilSettled();
    }
    RunCommand(ID_WINDOW_TILE_HORZ);
    EXPECT_EQ(DocumentWindows()[0]->SubWindow()->width(), area->viewport()->width());
    EXPECT_LT(DocumentWindows()[0]->SubWindow()->y(), DocumentWindows()[1]->SubWindow()->y());
}

TEST_F(FrameFixture, CascadeOverlapsAndArrangeIconsLinesUpMinimisedWindows)
{
    StartProgram();
    RunCommand(ID_WINDOW_NEW);
    RunCommand(ID_FILE_NEW);
    RunCommand(ID_WINDOW_CASCADE);
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_TRUE(windows[0]->SubWindow()->geometry().intersects(windows[1]->SubWindow()->geometry()));
    EXPECT_NE(windows[0]->SubWindow()->pos(), windows[1]->SubWindow()->pos());

    QMdiArea* area = MainFrame()->MDIClient();
    // Both icons go to the same spot near the top, away from where Arrange must put them, while
    // the middle window stays unminimised.
    for (CMDIChildWnd* window : {windows[0], windows[2]}) {
        window->SubWindow()->showMinimized();
        window->SubWindow()->move(area->viewport()->width() / 2, 10);
    }
    RunCommand(ID_WINDOW_ARRANGE);
    const QRect first = windows[0]->SubWindow()->geometry();
    const QRect second = windows[2]->SubWindow()->geometry();
    EXPECT_EQ(first.left(), 0);
    // QRect::right() is the last column inside the rectangle, so an icon 100 wide at 0 ends at 99
    // and its neighbour starts at 100. The bottom edges compared below are inclusive in the same
    // way.
    EXPECT_EQ(second.left(), first.right() + 1);
    EXPECT_EQ(first.bottom(), area->viewport()->rect().bottom());
    EXPECT_EQ(second.bottom(), first.bottom());
}
