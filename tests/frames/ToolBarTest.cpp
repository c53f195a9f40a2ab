/*
 * Works the toolbar as a user would and checks its contents, docking, prompts and commands through
 * Qt's own widgets. The button table feeds the tests that visit every button, and the helpers
 * above the tests turn a bar and a target point into a complete drag. One drag helper sends its
 * events through Mouse, the other moves the X server's pointer through XMouse, which the hover
 * test needs. Nearly every simulated input is followed by a wait until the event loop settles,
 * since prompts, hover state and docking follow from events.
 */
#include "FrameFixture.h"

#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"
#include "support/XMouse.h"

#include "frames/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// The id finds the button, the tooltip doubles as its label in failure messages, and the prompt is
// expected both as the button's status tip and as the text of the first status bar pane.
struct ButtonCase {
    UINT id;
    const char* toolTip;
    const char* prompt;
};

// The entries follow the order on the bar, without its separators. A button added here also
// changes the number of distinct pictures expected below, which is written out as 8.
const ButtonCase kButtons[] = {
    {ID_FILE_NEW, "New", "Create a new document"},
    {ID_FILE_OPEN, "Open", "Open an existing document"},
    {ID_FILE_SAVE, "Save", "Save the active document"},
    {ID_EDIT_CUT, "Cut", "Cut the selection and put it on the Clipboard"},
    {ID_EDIT_COPY, "Copy", "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_PASTE, "Paste", "Insert Clipboard contents"},
    {ID_FILE_PRINT, "Print", "Print the active document"},
    {ID_APP_ABOUT, "About", "Display program information, version number and copyright"},
};

QMainWindow* MainWindowOf(CMainFrame* frame)
{
    // The cast is unchecked, so it holds only as long as the frame's widget really is a
    // QMainWindow.
    return static_cast<QMainWindow*>(frame->m_hWnd);
}

// The middle of a toolbar's handle, on the screen.
QPoint HandleOf(QToolBar* bar)
{
    QStyle* style = bar->style();
    // The handle begins after the frame and the item margin, and half its extent leads to its
    // middle. With a frame of 1, a margin of 1 and a handle of 10, that is 1 + 1 + 5 = 7 pixels
    // along the bar: from the left when it is horizontal, from the top when it is vertical.
    const int across = style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, bar) +
                       style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, bar) +
                       style->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, bar) / 2;
    return bar->mapToGlobal(bar->orientation() == Qt::Horizontal ? QPoint(across, bar->height() / 2)
                                                                 : QPoint(bar->width() / 2, across));
}

// Drags a toolbar by its handle to a point of the screen, in steps, as a user's mouse would.
void DragToolBar(QToolBar* bar, QPoint target)
{
    const QPoint handle = HandleOf(bar);
    Mouse::Press(bar, bar->mapFromGlobal(handle));
    // Leaving the bar's row at once tears it off rather than moving it along the row; the bar then
    // follows the pointer, so each step is given where the bar is now, once it has got there.
    const QPoint away = handle + QPoint(0, 3 * bar->height());
    // Step 0 goes to the tear-off point and step 10 lands exactly on the target. From (100, 90) to
    // (300, 290), step 5 is at (200, 190).
    for (int step = 0; step <= 10; ++step) {
        Mouse::Move(bar, bar->mapFromGlobal(away + (target - away) * step / 10));
        EventLoopWait::UntilSettled();
    }
    Mouse::Release(bar, bar->mapFromGlobal(target));
    EventLoopWait::UntilSettled();
}

// The same with the X server's own pointer, which also brings the window crossings and grabs of
// a real drag.
void DragToolBarWithThePointer(QToolBar* bar, QPoint target)
{
    const QPoint handle = HandleOf(bar);
    // A failed ASSERT leaves this helper only, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there too.
    ASSERT_TRUE(XMouse::MoveTo(handle));
    EventLoopWait::UntilSettled();
    ASSERT_TRUE(XMouse::Press());
    // The press travels through the X server and comes back as an event, so the bar has to receive
    // it before the pointer moves on.
    EventLoopWait::UntilSettled();
    const QPoint away = handle + QPoint(0, 3 * bar->height());
    for (int step = 0; step <= 10; ++step) {
        ASSERT_TRUE(XMouse::MoveTo(away + (target - away) * step / 10));
        EventLoopWait::UntilSettled();
    }
    ASSERT_TRUE(XMouse::Release());
    EventLoopWait::UntilSettled();
}

// Moves the X server's pointer from where it is to a point of the screen in small steps.
void GlideThePointer(QPoint to)
{
    const QPoint from = QCursor::pos();
    // Counting starts at 1 because step 0 would be the point where the pointer already is; step 8
    // lands exactly on the destination.
    for (int step = 1; step <= 8; ++step) {
        ASSERT_TRUE(XMouse::MoveTo(from + (to - from) * step / 8));
        EventLoopWait::UntilSettled();
    }
}

} // namespace

TEST_F(FrameFixture, ToolBarHoldsTheButtonsInOrderWithTheirPictures)
{
    StartProgram();
    QToolBar* bar = MainFrame()->m_wndToolBar.ToolBar();
    QStringList layout;
    // Separators are written as a bar character, so that one list comparison covers the grouping
    // as well as the order.
    for (QAction* action : bar->actions())
        layout << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    EXPECT_EQ(layout, QStringList({"New", "Open", "Save", "|", "Cut", "Copy", "Paste", "|", "Print", "About"}));

    QSet<QByteArray> pictures;
    for (const ButtonCase& button : kButtons) {
        QToolButton* widget = ToolButton(button.id);
        ASSERT_NE(widget, nullptr) << button.toolTip;
        EXPECT_EQ(widget->size(), QSize(23, 22)) << button.toolTip;
        EXPECT_EQ(widget->iconSize(), QSize(16, 15));
        EXPECT_EQ(widget->toolTip(), button.toolTip);
        EXPECT_EQ(widget->statusTip(), button.prompt);
        const QImage picture = widget->icon().pixmap(QSize(16, 15)).toImage();
        EXPECT_EQ(picture.size(), QSize(16, 15));
        // The byte array takes a copy of the pixels, so it outlives the image. Equal pictures
        // collapse into one entry of the set, which is why its size counts the different ones.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), int(picture.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), 8) << "each button shows a picture of its own";
}

TEST_F(FrameFixture, ToolBarStartsOnTopAndMayDockOnEveryEdgeOrFloat)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "docking and floating by a drag need a pointer grab, which Qt's Wayland platform gives popups only";
    StartProgram();
    QMainWindow* window = MainWindowOf(MainFrame());
    QToolBar* bar = MainFrame()->m_wndToolBar.ToolBar();
    EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(bar->isMovable());
    EXPECT_TRUE(bar->isFloatable());

    QWidget* client = MainFrame()->MDIClient();
    // The middle of the client area is away from every edge where the bar could dock, so letting
    // go there leaves it floating.
    DragToolBar(bar, client->mapToGlobal(client->rect().center()));
    EXPECT_TRUE(bar->isFloating());
    EXPECT_TRUE(bar->isVisible());
    // A floating bar is a window of its own; its buttons still prompt in the main window.
    Mouse::Move(ToolButton(ID_FILE_OPEN), ToolButton(ID_FILE_OPEN)->rect().center());
    EventLoopWait::UntilSettled();
    EXPECT_EQ(PaneText(0), "Open an existing document");

    // Two pixels inside the left edge of the client area is near enough for the left dock area to
    // take the bar.
    DragToolBar(bar, client->mapToGlobal(QPoint(2, client->height() / 2)));
    // The bar slides into its place before it is docked.
    EXPECT_TRUE(EventLoopWait::Until([&] { return !bar->isFloating(); }));
    EXPECT_EQ(window->toolBarArea(bar), Qt::LeftToolBarArea);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
}

TEST_F(FrameFixture, ViewMenuTogglesTheBarsWithTheirCheckMarks)
{
    StartProgram();
    QMainWindow* window = MainWindowOf(MainFrame());
    // The toolbar as the user left it on the left edge.
    window->addToolBar(Qt::LeftToolBarArea, MainFrame()->m_wndToolBar.ToolBar());
    EventLoopWait::UntilSettled();
    struct Bar {
        const char* item;
        QWidget* widget;
    };
    for (const Bar& bar : {Bar{"&Toolbar", MainFrame()->m_wndToolBar.m_hWnd},
                           Bar{"&Status Bar", MainFrame()->m_wndStatusBar.m_hWnd}}) {
        // The place is noted while the bar is still shown, to compare with where it comes back
        // after being hidden.
        const QRect where = bar.widget->geometry();
        for (bool shown : {false, true}) {
            QMenu* view = OpenMenu("&View");
            ASSERT_NE(view, nullptr);
            QAction* item = MenuItem(view, bar.item);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isChecked()) << bar.item << " before " << shown;
            Mouse::Click(view, view->actionGeometry(item).center());
            EventLoopWait::UntilSettled();
            EXPECT_EQ(bar.widget->isVisible(), shown) << bar.item;
            // The click on the item closed the menu, so it is opened afresh and the item looked up
            // again to read the new check mark.
            view = OpenMenu("&View");
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(MenuItem(view, bar.item)->isChecked(), shown) << bar.item;
            if (!shown) {
                // The menu opened for reading the check mark is still up, so the click that brings
                // the bar back goes straight to it.
                Mouse::Click(view, view->actionGeometry(MenuItem(view, bar.item)).center());
                EventLoopWait::UntilSettled();
                EXPECT_TRUE(bar.widget->isVisible()) << bar.item;
                EXPECT_EQ(bar.widget->geometry(), where) << bar.item << " is back where it was";
                break;
            }
            CloseMenus();
        }
        CloseMenus();
    }
    // Hiding and showing must not send the toolbar back to the top edge where it started.
    EXPECT_EQ(window->toolBarArea(MainFrame()->m_wndToolBar.ToolBar()), Qt::LeftToolBarArea);
}

TEST_F(FrameFixture, ButtonUnderThePointerShowsItsPrompt)
{
    StartProgram();
    EXPECT_EQ(PaneText(0), "Ready");
    for (const ButtonCase& button : kButtons) {
        QToolButton* widget = ToolButton(button.id);
        Mouse::Move(widget, widget->rect().center());
        EventLoopWait::UntilSettled();
        EXPECT_EQ(PaneText(0), button.prompt);
    }
    QWidget* client = MainFrame()->MDIClient();
    // A spot near the client area's lower right corner is off every button, so the pane has to
    // fall back to its idle text.
    Mouse::Move(client, QPoint(client->width() - 5, client->height() - 5));
    EventLoopWait::UntilSettled();
    EXPECT_EQ(PaneText(0), "Ready");
}

TEST_F(FrameFixture, ButtonsCarryTheirCommands)
{
    StartProgram();
    QToolButton* newButton = ToolButton(ID_FILE_NEW);
    Mouse::Click(newButton, newButton->rect().center());
    EventLoopWait::UntilSettled();
    // One window comes from the start of the program and one from the click.
    EXPECT_EQ(DocumentWindows().size(), 2u);
    QToolButton* about = ToolButton(ID_APP_ABOUT);
    EXPECT_TRUE(DialogOpensDuring([&] { Mouse::Click(about, about->rect().center()); }));
}

TEST_F(FrameFixture, AfterADragTheButtonsLetGoOfThePointerAsItLeaves)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "docking and floating by a drag need a pointer grab, which Qt's Wayland platform gives popups only";
    StartProgram();
    QToolBar* bar = MainFrame()->m_wndToolBar.ToolBar();
    QWidget* client = MainFrame()->MDIClient();
    // Taken before the pointer has been on the button, this picture is the reference for both
    // later comparisons: different while hovered, identical once the pointer has gone.
    const QImage unhovered = ToolButton(ID_FILE_NEW)->grab().toImage();
    struct Drag {
        const char* what;
        QPoint target;
        bool floating;
    };
    // The order matters, since each drag starts where the one before left the bar: off the top,
    // docked left, off the left, docked at the top again. Every change between docked and floating
    // is thus covered in both directions.
    const Drag drags[] = {
        {"off the top edge", client->mapToGlobal(client->rect().center()), true},
        {"docked at the left edge", client->mapToGlobal(QPoint(2, client->height() / 2)), false},
        // Torn off the left edge, the bar comes to rest with its first button under the pointer.
        {"off the left edge", client->mapToGlobal(client->rect().center()), true},
        {"docked at the top edge", client->mapToGlobal(QPoint(client->width() / 2, 2)), false},
    };
    for (const Drag& drag : drags) {
        ASSERT_NO_FATAL_FAILURE(DragToolBarWithThePointer(bar, drag.target));
        // The bar may still be sliding into place when the button is released, so its state is
        // waited for, not read at once.
        ASSERT_TRUE(EventLoopWait::Until([&] { return bar->isFloating() == drag.floating; })) << drag.what;
        EventLoopWait::UntilSettled();
        // Going from New to Open and back makes the pointer leave a button and enter it again. It
        // ends on New, which the prompt and the picture below rely on.
        for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_NEW}) {
            QToolButton* button = ToolButton(id);
            ASSERT_NO_FATAL_FAILURE(GlideThePointer(button->mapToGlobal(button->rect().center())));
            EXPECT_TRUE(button->underMouse()) << drag.what << ", button " << id;
        }
        // Resting there until the tooltip shows, and what its window does to the pointer is done;
        // Qt shows none while no window of the program is the active one.
        if (QApplication::activeWindow()) {
            EXPECT_TRUE(EventLoopWait::Until([] { return QToolTip::isVisible(); })) << drag.what;
            EventLoopWait::UntilSettled();
        }
        EXPECT_EQ(PaneText(0), "Create a new document") << drag.what;
        EXPECT_NE(ToolButton(ID_FILE_NEW)->grab().toImage(), unhovered) << drag.what << ": New is not drawn hovered";
        // Gliding in small steps lets the pointer cross the buttons' borders as a real mouse
        // would, so that the leave events are the ones under test.
        ASSERT_NO_FATAL_FAILURE(GlideThePointer(client->mapToGlobal(QPoint(client->width() - 5, client->height() - 5))));
        EXPECT_EQ(PaneText(0), "Ready") << drag.what;
        for (const ButtonCase& button : kButtons)
            EXPECT_FALSE(ToolButton(button.id)->underMouse()) << drag.what << ": " << button.toolTip;
        // An exact match with the first picture shows that no highlight is left behind, even if
        // underMouse already says the pointer has gone.
        EXPECT_EQ(ToolButton(ID_FILE_NEW)->grab().toImage(), unhovered) << drag.what << ": New stays drawn hovered";
    }
}
