#include "FrameFixture.h"
#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"
#include "support/GeometryPrinting.h"
#include "support/Mouse.h"
#include "support/XKeyboard.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// The document windows as the user sees them in the main window's client area.
class MdiClient : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        StartProgram();
        // The smallest desktop the program is used on; every window opens on it.
        MainFrame()->m_hWnd->resize(800, 600);
        EventLoopWait::UntilSettled();
        RunCommand(ID_FILE_CLOSE);
        ASSERT_TRUE(DocumentWindows().empty());
    }

    QMdiArea* Area() const { return MainFrame()->MDIClient(); }
    QRect Viewport() const { return Area()->viewport()->rect(); }

    static QMdiSubWindow* SubWindowOf(CMDIChildWnd* child) { return child->SubWindow(); }

    // The height of a document window's title bar with the frame above it, down to its client area.
    static int TitleBarHeight(CMDIChildWnd* child) { return SubWindowOf(child)->widget()->y(); }

    // The document window that the user sees at a point of the client area.
    QMdiSubWindow* WindowAt(QPoint point) const
    {
        QWidget* widget = Area()->viewport()->childAt(point);
        while (widget && !qobject_cast<QMdiSubWindow*>(widget))
            widget = widget->parentWidget();
        return static_cast<QMdiSubWindow*>(widget);
    }

    void NewDocument() const { RunCommand(ID_FILE_NEW); }

    // Both panes of the window have room: the panel its 200 pixels, the view the rest.
    static void ExpectPanelAndView(CMDIChildWnd* child)
    {
        auto* frame = dynamic_cast<CChildFrame*>(child);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->m_wndSplitter.GetPane(0, 0)->m_hWnd->width(), 200) << child->GetWindowText().toStdString();
        EXPECT_GT(frame->m_wndSplitter.GetPane(0, 1)->m_hWnd->width(), 100) << child->GetWindowText().toStdString();
    }
};

} // namespace

TEST_F(MdiClient, NewWindowsCascadeFromTheTopLeftAndWrapInsideTheClientArea)
{
    const QSize size = Viewport().size() * 3 / 4;
    // One more each time, until the next would reach past the client area.
    QPoint expected(0, 0);
    bool wrapped = false;
    for (int opened = 0; opened < 12 && !wrapped; ++opened) {
        NewDocument();
        CMDIChildWnd* child = DocumentWindows().back();
        const QRect placed = SubWindowOf(child)->geometry();
        SCOPED_TRACE(child->GetWindowText().toStdString());
        EXPECT_EQ(placed.size(), size);
        EXPECT_TRUE(Viewport().contains(placed));
        if (!Viewport().contains(QRect(expected, size))) {
            expected = QPoint(0, 0);
            wrapped = opened > 0;
        }
        EXPECT_EQ(placed.topLeft(), expected);
        expected += QPoint(TitleBarHeight(child), TitleBarHeight(child));
    }
    EXPECT_TRUE(wrapped);
    EXPECT_FALSE(Area()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Area()->verticalScrollBar()->isVisible());

    // With every window closed, the next starts at the top left again.
    for (CMDIChildWnd* child : DocumentWindows()) {
        child->SendMessage(WM_CLOSE);
        EventLoopWait::UntilSettled();
    }
    ASSERT_TRUE(DocumentWindows().empty());
    NewDocument();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    EXPECT_EQ(SubWindowOf(DocumentWindows()[0])->geometry(), QRect(QPoint(0, 0), size));
}

TEST_F(MdiClient, ScrollBarsReachAWindowMovedPastTheClientArea)
{
    NewDocument();
    QMdiSubWindow* window = SubWindowOf(ActiveDocumentWindow());
    EXPECT_FALSE(Area()->horizontalScrollBar()->isVisible());
    // Dragged by its title bar until most of it lies beyond the right edge.
    const QPoint grip(window->width() / 2, TitleBarHeight(ActiveDocumentWindow()) / 2);
    const int distance = Viewport().width() - window->width() / 4;
    Mouse::Drag(window, grip, grip + QPoint(distance, 0), 10);
    EventLoopWait::UntilSettled();
    ASSERT_GT(window->geometry().right(), Viewport().right());
    QScrollBar* across = Area()->horizontalScrollBar();
    ASSERT_TRUE(across->isVisible());
    across->setValue(across->maximum());
    EventLoopWait::UntilSettled();
    EXPECT_LE(window->geometry().right(), Viewport().right());
    EXPECT_GE(window->geometry().left(), 0);
}

TEST_F(MdiClient, CascadeOverlapsTheWindowsAtTheSizeOfANewOneShowingEveryTitleBar)
{
    NewDocument();
    NewDocument();
    NewDocument();
    // Wherever the user left them.
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 3u);
    SubWindowOf(windows[0])->setGeometry(300, 200, 250, 180);
    SubWindowOf(windows[1])->showMaximized();
    EventLoopWait::UntilSettled();
    MainFrame()->MDIActivate(windows[1]);
    EventLoopWait::UntilSettled();
    SubWindowOf(windows[2])->setGeometry(40, 10, 500, 120);
    RunCommand(ID_WINDOW_CASCADE);

    // The active window ends on top, at the bottom right of the cascade.
    const std::vector<CMDIChildWnd*> order = {windows[0], windows[2], windows[1]};
    const int step = TitleBarHeight(windows[0]);
    for (size_t i = 0; i < order.size(); ++i) {
        QMdiSubWindow* window = SubWindowOf(order[i]);
        SCOPED_TRACE(order[i]->GetWindowText().toStdString());
        EXPECT_FALSE(window->isMaximized());
        EXPECT_EQ(window->geometry().topLeft(), QPoint(int(i) * step, int(i) * step));
        EXPECT_TRUE(Viewport().contains(window->geometry()));
        EXPECT_EQ(WindowAt(window->geometry().topLeft() + QPoint(window->width() / 2, step / 2)), window);
        ExpectPanelAndView(order[i]);
    }
    EXPECT_EQ(ActiveDocumentWindow(), windows[1]);
    EXPECT_EQ(WindowAt(SubWindowOf(windows[1])->geometry().center()), SubWindowOf(windows[1]));

    // All of the size that a new window gets, and the new one goes on from the cascade.
    NewDocument();
    const QRect added = SubWindowOf(DocumentWindows().back())->geometry();
    EXPECT_EQ(added.topLeft(), QPoint(3 * step, 3 * step));
    for (CMDIChildWnd* child : windows)
        EXPECT_EQ(SubWindowOf(child)->size(), added.size());
}

TEST_F(FrameFixture, TheFirstWindowOpensAtTheTopLeftAtTheDefaultSize)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "the compositor sizes the main window once the first document window has opened";
    StartProgram();
    const QWidget* viewport = MainFrame()->MDIClient()->viewport();
    EXPECT_EQ(ActiveDocumentWindow()->SubWindow()->geometry(), QRect(QPoint(0, 0), viewport->size() * 3 / 4));
}

TEST_F(MdiClient, KeysGoToTheNextAndPreviousDocumentWindowAndCloseTheActiveOne)
{
    NewDocument();
    NewDocument();
    NewDocument();
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 3u);
    ASSERT_EQ(ActiveDocumentWindow(), windows[2]);
    struct Step {
        const char* key;
        bool shift;
        size_t active;
    };
    // In the order the windows were opened, round from the last to the first.
    const Step steps[] = {{"F6", false, 0}, {"Tab", false, 1}, {"F6", false, 2}, {"F6", true, 1},
                          {"Tab", true, 0}, {"Tab", true, 2}, {"F6", true, 1}};
    for (const Step& step : steps) {
        ASSERT_TRUE(XKeyboard::Press(step.key, true, step.shift));
        EXPECT_TRUE(EventLoopWait::Until([&] { return ActiveDocumentWindow() == windows[step.active]; }))
            << "Ctrl+" << (step.shift ? "Shift+" : "") << step.key << " gives "
            << ActiveDocumentWindow()->GetWindowText().toStdString();
    }

    // Ctrl+W is no key of the program; Ctrl+F4 closes the active window as its Close item does.
    ASSERT_TRUE(XKeyboard::Press("w", true, false));
    EventLoopWait::UntilSettled();
    EXPECT_EQ(DocumentWindows().size(), 3u);
    ASSERT_TRUE(XKeyboard::Press("F4", true, false));
    EXPECT_TRUE(EventLoopWait::Until([&] { return DocumentWindows().size() == 2u; }));
    EXPECT_EQ(DocumentWindows(), (std::vector<CMDIChildWnd*>{windows[0], windows[2]}));
    ASSERT_NE(ActiveDocumentWindow(), nullptr);

    // The same while the windows are maximised.
    CMDIChildWnd* maximised = ActiveDocumentWindow();
    CMDIChildWnd* other = maximised == windows[0] ? windows[2] : windows[0];
    SubWindowOf(maximised)->showMaximized();
    EventLoopWait::UntilSettled();
    ASSERT_TRUE(XKeyboard::Press("F6", true, false));
    EXPECT_TRUE(EventLoopWait::Until([&] { return ActiveDocumentWindow() == other; }));
    EXPECT_TRUE(SubWindowOf(other)->isMaximized());
    ASSERT_TRUE(XKeyboard::Press("F4", true, false));
    EXPECT_TRUE(EventLoopWait::Until([&] { return DocumentWindows() == std::vector<CMDIChildWnd*>{maximised}; }));
}

TEST_F(MdiClient, SystemMenuHoldsTheWindowSystemsItemsWithTheirPrompts)
{
    NewDocument();
    struct Item {
        const char* text;
        const char* key;
        const char* prompt;
    };
    // Strings 61202, 61185, 61184, 61186, 61187, 61190 and 61188.
    const std::vector<Item> expected = {
        {"&Restore", "", "Restore the window to normal size"},
        {"&Move", "", "Change the window position"},
        {"&Size", "", "Change the window size"},
        {"Mi&nimize", "", "Reduce the window to an icon"},
        {"Ma&ximize", "", "Enlarge the window to full size"},
        {"&Close", "Ctrl+F4", "Close the active window and prompts to save the documents"},
        {"Nex&t", "Ctrl+F6", "Switch to the next document window"},
    };
    QMdiSubWindow* window = SubWindowOf(ActiveDocumentWindow());
    // Also after the window has been maximised and restored, which makes Qt update its items.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<QAction*> items;
        for (QAction* action : window->systemMenu()->actions())
            if (!action->isSeparator())
                items.push_back(action);
        ASSERT_EQ(items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->text().toStdString(), expected[i].text);
            EXPECT_EQ(items[i]->shortcut().toString().toStdString(), expected[i].key) << expected[i].text;
            EXPECT_EQ(items[i]->statusTip().toStdString(), expected[i].prompt);
        }
        window->showMaximized();
        EventLoopWait::UntilSettled();
        window->showNormal();
        EventLoopWait::UntilSettled();
    }

    // Its Next item goes to the next window, as Ctrl+F6 does.
    NewDocument();
    CMDIChildWnd* second = ActiveDocumentWindow();
    ASSERT_NE(SubWindowOf(second), window);
    QAction* next = SubWindowOf(second)->systemMenu()->actions().back();
    next->trigger();
    EventLoopWait::UntilSettled();
    EXPECT_EQ(SubWindowOf(ActiveDocumentWindow()), window);
}

TEST_F(MdiClient, ClosingTheActiveWindowActivatesTheOneActiveBeforeIt)
{
    for (int i = 0; i < 4; ++i)
        NewDocument();
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 4u);
    // Activated in the order 3, 1, 2: closing 2 goes back to 1, closing 1 to 3.
    for (size_t i : {1u, 2u}) {
        MainFrame()->MDIActivate(windows[i]);
        EventLoopWait::UntilSettled();
        ASSERT_EQ(ActiveDocumentWindow(), windows[i]);
    }
    for (size_t expected : {1u, 3u}) {
        ASSERT_TRUE(XKeyboard::Press("F4", true, false));
        EXPECT_TRUE(EventLoopWait::Until([&] { return ActiveDocumentWindow() == windows[expected]; }))
            << ActiveDocumentWindow()->GetWindowText().toStdString();
        // The focus is in the window activated, on its panel's control.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && SubWindowOf(windows[expected])->isAncestorOf(focus));
    }

    // A maximised window hands its state on with the activation.
    SubWindowOf(windows[3])->showMaximized();
    EventLoopWait::UntilSettled();
    MainFrame()->MDIActivate(windows[0]);
    MainFrame()->MDIActivate(windows[3]);
    EventLoopWait::UntilSettled();
    ASSERT_TRUE(XKeyboard::Press("F4", true, false));
    EXPECT_TRUE(EventLoopWait::Until([&] { return DocumentWindows() == std::vector<CMDIChildWnd*>{windows[0]}; }));
    EXPECT_EQ(ActiveDocumentWindow(), windows[0]);
    EXPECT_TRUE(SubWindowOf(windows[0])->isMaximized());
}

TEST_F(MdiClient, TileAndCascadeLeaveTheRowOfMinimisedWindowsFree)
{
    for (int i = 0; i < 5; ++i)
        NewDocument();
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 5u);
    // Two minimised, one of them left where the user dragged it.
    const std::vector<QMdiSubWindow*> icons{SubWindowOf(windows[1]), SubWindowOf(windows[3])};
    for (QMdiSubWindow* icon : icons)
        icon->showMinimized();
    icons[1]->move(Viewport().width() / 2, 10);
    EventLoopWait::UntilSettled();

    for (UINT command : {ID_WINDOW_TILE_HORZ, ID_WINDOW_CASCADE}) {
        SCOPED_TRACE(command == ID_WINDOW_TILE_HORZ ? "Tile" : "Cascade");
        RunCommand(command);
        // The icons line up along the bottom, and each can be reached with the mouse.
        int iconsTop = Viewport().bottom() + 1;
        for (QMdiSubWindow* icon : icons) {
            EXPECT_TRUE(icon->isMinimized());
            EXPECT_EQ(icon->geometry().bottom(), Viewport().bottom());
            EXPECT_EQ(WindowAt(icon->geometry().center()), icon);
            iconsTop = std::min(iconsTop, icon->geometry().top());
        }
        EXPECT_EQ(icons[1]->geometry().left(), icons[0]->geometry().right() + 1);
        int covered = 0;
        for (size_t i : {0u, 2u, 4u}) {
            const QRect placed = SubWindowOf(windows[i])->geometry();
            EXPECT_TRUE(QRect(0, 0, Viewport().width(), iconsTop).contains(placed)) << i << ": " << ::testing::PrintToString(placed);
            covered += placed.width() * placed.height();
        }
        if (command == ID_WINDOW_TILE_HORZ) {
            EXPECT_EQ(covered, Viewport().width() * iconsTop) << "the tiles fill the room above the icons";
        }
    }
}

TEST_F(MdiClient, AfterNineEntriesMoreWindowsListsThemAll)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "under Weston the Window menu at times never opens when an earlier case of the run closed "
                        "windows with Ctrl+F4 (open)";
    for (int i = 0; i < 11; ++i)
        NewDocument();
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 11u);
    const auto windowList = [this] {
        QMenu* menu = OpenMenu("&Window");
        std::vector<QAction*> entries;
        if (!menu)
            return entries;
        const QList<QAction*> actions = menu->actions();
        const auto separator = std::find_if(actions.rbegin(), actions.rend(), [](QAction* a) { return a->isSeparator(); });
        for (auto it = separator.base(); it != actions.end(); ++it)
            entries.push_back(*it);
        return entries;
    };

    // Nine windows by their access keys, the active one (the last opened) among them, then the list.
    std::vector<QAction*> entries = windowList();
    QStringList labels;
    for (QAction* entry : entries)
        labels << entry->text();
    EXPECT_EQ(labels.join(", ").toStdString(),
              "&1 Model2, &2 Model3, &3 Model4, &4 Model5, &5 Model6, &6 Model7, &7 Model8, &8 Model9, "
              "&9 Model12, &More Windows...");
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_TRUE(entries[8]->isChecked());
    EXPECT_EQ(entries.back()->statusTip(), "Choose a window from the list of all document windows");

    // The list names every window and starts on the active one; Model11, which the menu leaves
    // out, is chosen by the keyboard.
    QStringList listed;
    int startRow = -1;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QListWidget*>() : nullptr;
        if (!list)
            return;
        chooser.stop();
        for (int row = 0; row < list->count(); ++row)
            listed << list->item(row)->text();
        startRow = list->currentRow();
        EXPECT_EQ(dialog->windowTitle(), "Select Window");
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    });
    chooser.start(20);
    entries.back()->trigger();
    CloseMenus();
    EXPECT_EQ(listed.size(), 11);
    EXPECT_EQ(listed.value(9).toStdString(), "Model11");
    EXPECT_EQ(startRow, 10);
    EXPECT_EQ(ActiveDocumentWindow(), windows[9]);
    // The focus goes there as the main window is active again.
    QWidget* focus = MainFrame()->m_hWnd->focusWidget();
    EXPECT_TRUE(focus && SubWindowOf(windows[9])->isAncestorOf(focus));

    // Cancelled, it changes nothing.
    entries = windowList();
    ASSERT_FALSE(entries.empty());
    EXPECT_FALSE(DialogOpensDuring([] {}));
    EXPECT_TRUE(DialogOpensDuring([&] { entries.back()->trigger(); }));
    CloseMenus();
    EXPECT_EQ(ActiveDocumentWindow(), windows[9]);
}
