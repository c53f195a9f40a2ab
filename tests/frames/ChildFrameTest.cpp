/*
 * Checks the document window, whose splitter holds a command panel on the left and a render view
 * on the right. The ChildFrame fixture starts the application for each test and offers access to
 * the splitter, the pane widths and the state of commands. The tests change the layout by
 * resizing, by mouse and by keyboard, and check that the panel keeps its chosen width while the
 * view takes the rest. Others cover the numbering of windows on one document and the choice of the
 * active pane. The helper classes at the top let a window fail halfway through its creation.
 */
#include "support/ComposedScreen.h"
#include "support/DocumentWindowFixture.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "platform/core/AfxRes.h"
#include "platform/core/CmdUI.h"
#include "platform/docview/documents/Document.h"
#include "platform/docview/documents/MultiDocTemplate.h"
#include "res/resource.h"
#include "view/DravikDoc.h"
#include "view/RenderView.h"

#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTest>

namespace {

// A view whose window cannot be created.
class CFailingView : public CView {
public:
    const MessageMap* GetMessageMap() const override
    {
        // The map names the base class's map and adds the handler for creation, which is how
        // OnCreate is reached although it is not virtual here.
        static const MessageMap map{&CView::GetThisMessageMap, {msg::create(&CFailingView::OnCreate)}};
        return &map;
    }
    static const CRuntimeClass* GetThisClass()
    {
        // Holds the name, the function that creates an object and the link to the base class. The
        // splitter is given this description and builds the pane from it.
        static const CRuntimeClass runtimeClass{"CFailingView", &CreateObjectOf<CFailingView>, &CView::GetThisClass};
        return &runtimeClass;
    }

protected:
    void OnDraw(CDC*) override {}
    // A result of -1 from the creation handler makes the creation of the window fail.
    int OnCreate(LPCREATESTRUCT) { return -1; }
};

// A document window whose second pane fails after the splitter and the first pane exist.
class CHalfBuiltFrame : public CMDIChildWnd {
public:
    static const CRuntimeClass* GetThisClass()
    {
        static const CRuntimeClass runtimeClass{"CHalfBuiltFrame", &CreateObjectOf<CHalfBuiltFrame>,
                                                &CMDIChildWnd::GetThisClass};
        return &runtimeClass;
    }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
            !m_wndSplitter.CreateView(0, 0, CRenderView::GetThisClass(), CSize{200, 200}, pContext))
            return FALSE;
        // By now the splitter and the left pane exist, and the failure of this call becomes the
        // result of the whole function. The window therefore has to clean up real child windows.
        return m_wndSplitter.CreateView(0, 1, CFailingView::GetThisClass(), CSize{200, 200}, pContext);
    }

    CSplitterWnd m_wndSplitter;
};

// Answers the next message box with OK and keeps its text.
class MessageBoxDriver {
public:
    // A message box runs its own event loop inside the call that shows it, so the test cannot
    // answer it after the call. The timer also fires in that inner loop and looks for the box
    // every 10 ms.
    MessageBoxDriver()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Stopped before the box is accepted, so only one box is answered. The text is
                // copied while the box still exists.
                m_timer.stop();
                text = box->text();
                box->accept();
            }
        });
        m_timer.start();
    }
    QString text;

private:
    QTimer m_timer;
};

class ChildFrame : public DocumentWindowFixture {
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        StartApp();
    }

    static QSplitter* SplitterOf(CChildFrame* frame)
    {
        return static_cast<QSplitter*>(frame->m_wndSplitter.m_hWnd);
    }

    static int PanelWidth(CChildFrame* frame) { return frame->m_wndSplitter.GetPane(0, 0)->m_hWnd->width(); }
    static int ViewWidth(CChildFrame* frame) { return frame->m_wndSplitter.GetPane(0, 1)->m_hWnd->width(); }

    // Gives the splitter of a document window a width, through the size of the window.
    static void SetSplitterWidth(CChildFrame* frame, int width)
    {
        QMdiSubWindow* window = frame->SubWindow();
        // Only the window can be resized directly, so the difference is added to its width: with a
        // window of 620 and a splitter of 600, a wanted 150 gives 170.
        window->resize(window->width() + width - SplitterOf(frame)->width(), window->height());
        EventLoopWait::UntilSettled();
        ASSERT_EQ(SplitterOf(frame)->width(), width);
    }

    bool Enabled(UINT nID) const
    {
        // Asks through the main window's command routing, so the answer depends on the active
        // document window and pane.
        CCmdUI state(nID);
        state.DoUpdate(MainFrame(), TRUE);
        return state.IsEnabled();
    }

    static void KeyOnHandle(CChildFrame* frame, Qt::Key key)
    {
        // QSplitter keeps handle 0 hidden; handle 1 is the divider between the two panes.
        QTest::keyClick(SplitterOf(frame)->handle(1), key);
    }
};

TEST_F(ChildFrame, PanelAndViewSideBySide)
{
    CChildFrame* frame = ChildFrameOf();
    ASSERT_NE(frame, nullptr);
    CSplitterWnd& splitter = frame->m_wndSplitter;
    EXPECT_EQ(splitter.GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    auto* panel = dynamic_cast<CFormCommandView*>(splitter.GetPane(0, 0));
    auto* view = dynamic_cast<CRenderView*>(splitter.GetPane(0, 1));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(panel->GetDlgCtrlID(), 59648u);
    EXPECT_EQ(view->GetDlgCtrlID(), 59649u);
    // Both panes must show the same document, which therefore counts two views for one window.
    EXPECT_EQ(panel->GetDocument(), static_cast<CDocument*>(view->GetDocument()));
    EXPECT_EQ(view->GetDocument()->GetViews().size(), 2u);

    // The divider takes its width from the view: with a splitter of 605 and a divider of 5, the
    // room is 600 and the view gets 400.
    const int room = SplitterOf(frame)->width() - SplitterOf(frame)->handleWidth();
    EXPECT_EQ(PanelWidth(frame), 200);
    EXPECT_EQ(ViewWidth(frame), room - 200);
    EXPECT_EQ(panel->m_hWnd->height(), SplitterOf(frame)->height());
    EXPECT_EQ(view->m_hWnd->height(), SplitterOf(frame)->height());
    EXPECT_EQ(panel->m_hWnd->x(), 0);
    EXPECT_EQ(view->m_hWnd->x(), 200 + SplitterOf(frame)->handleWidth());
}

TEST_F(ChildFrame, ViewTakesAllTheWidthAboveThePanels)
{
    CChildFrame* frame = ChildFrameOf();
    const int divider = SplitterOf(frame)->handleWidth();
    // With a divider of 5, a width of 150 leaves 145 for the panel and 0 for the view, 205 gives
    // 200 and 0, and 206 gives the view its first pixel. Narrow and wide widths alternate to show
    // that a squeezed panel returns to 200.
    for (int width : {150, 200 + divider, 201 + divider, 260, 700, 120, 500}) {
        SetSplitterWidth(frame, width);
        EXPECT_EQ(PanelWidth(frame), std::min(200, width - divider)) << width;
        EXPECT_EQ(ViewWidth(frame), std::max(0, width - 200 - divider)) << width;
    }
}

TEST_F(ChildFrame, NewWindowOnADocumentIsNumbered)
{
    CMDIChildWnd* first = ActiveDocumentWindow();
    MainFrame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    EventLoopWait::UntilSettled();
    CMDIChildWnd* second = ActiveDocumentWindow();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetWindowText(), QStringLiteral("Model1:1"));
    EXPECT_EQ(second->GetWindowText(), QStringLiteral("Model1:2"));
    // Each of the two windows adds a panel and a render view to the shared document.
    EXPECT_EQ(RenderViewOf(second)->GetDocument()->GetViews().size(), 4u);
    EXPECT_NE(PanelOf(first), PanelOf(second));

    second->SendMessage(WM_CLOSE);
    EventLoopWait::UntilSettled();
    // With one window left on the document, the number disappears from its title.
    EXPECT_EQ(first->GetWindowText(), QStringLiteral("Model1"));
}

TEST_F(ChildFrame, DraggingTheDividerMovesOnlyThisWindowsPanes)
{
    CMDIChildWnd* a = ActiveDocumentWindow();
    CMDIChildWnd* b = NewTiledDocumentWindow();
    // Points in the splitter, which stays where it is while the divider moves.
    QSplitter* splitter = SplitterOf(ChildFrameOf(b));
    const QPoint grip = splitter->handle(1)->geometry().center();
    Mouse::Press(splitter, grip);
    Mouse::Move(splitter, grip + QPoint(20, 0));
    EXPECT_EQ(PanelWidth(ChildFrameOf(b)), 220);
    // The offset is measured from the grip and not from the last move, so the panel ends at 240
    // and not at 260.
    Mouse::Move(splitter, grip + QPoint(40, 0));
    Mouse::Release(splitter, grip + QPoint(40, 0));
    EventLoopWait::UntilSettled();
    EXPECT_EQ(PanelWidth(ChildFrameOf(b)), 240);
    EXPECT_EQ(PanelWidth(ChildFrameOf(a)), 200);

    // The dragged width is the one the panel keeps from now on.
    SetSplitterWidth(ChildFrameOf(b), 180);
    // At 180 the panel could not have its 240; widening the splitter has to bring that width back.
    SetSplitterWidth(ChildFrameOf(b), 600);
    EXPECT_EQ(PanelWidth(ChildFrameOf(b)), 240);
}

TEST_F(ChildFrame, ClicksAndPaneCommandsChooseTheActivePane)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "under Weston a key that QTest sends after a click at times never reaches the shortcuts (open)";
    CChildFrame* frame = ChildFrameOf();
    CView* panel = PanelOf();
    CView* view = RenderViewOf();
    // A new window starts with the panel active, and printing is available only while the render
    // view is.
    EXPECT_EQ(frame->GetActiveView(), panel);
    EXPECT_FALSE(Enabled(ID_FILE_PRINT));

    Mouse::Click(view->m_hWnd, QPoint(30, 30));
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(Enabled(ID_FILE_PRINT));

    ASSERT_TRUE(Enabled(ID_NEXT_PANE));
    // Shortcuts work only in the active window, so the keys must not be sent before it is.
    ASSERT_TRUE(EventLoopWait::UntilActive(MainFrame()->m_hWnd));
    // A key reaches the shortcuts once the loop has delivered it (on Wayland, not at once).
    QTest::keyClick(MainFrame()->m_hWnd->windowHandle(), Qt::Key_F6);
    // There are two panes, so going forward from the view wraps round to the panel, and Shift+F6
    // goes back to the view.
    EXPECT_TRUE(EventLoopWait::Until([&] { return frame->GetActiveView() == panel; }));
    QTest::keyClick(MainFrame()->m_hWnd->windowHandle(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(EventLoopWait::Until([&] { return frame->GetActiveView() == view; }));
    MainFrame()->ExecuteCommand(ID_PREV_PANE);
    EXPECT_EQ(frame->GetActiveView(), panel);

    Mouse::Click(PanelOf()->ClientWidget(), QPoint(2, 2));
    EXPECT_EQ(frame->GetActiveView(), panel);
}

TEST_F(ChildFrame, SplitMovesTheDividerFromTheKeyboard)
{
    CChildFrame* frame = ChildFrameOf();
    ASSERT_TRUE(Enabled(ID_WINDOW_SPLIT));
    MainFrame()->ExecuteCommand(ID_WINDOW_SPLIT);
    // The command is disabled while the divider is being moved by keyboard; Return or Escape ends
    // this and enables it again.
    EXPECT_FALSE(Enabled(ID_WINDOW_SPLIT));
    KeyOnHandle(frame, Qt::Key_Right);
    KeyOnHandle(frame, Qt::Key_Right);
    const int moved = PanelWidth(frame);
    EXPECT_GT(moved, 200);
    KeyOnHandle(frame, Qt::Key_Return);
    EXPECT_TRUE(Enabled(ID_WINDOW_SPLIT));
    EXPECT_EQ(PanelWidth(frame), moved);
    // Narrowing the window by 10 must come out of the view, which shows that Return made the new
    // width the panel's own.
    SetSplitterWidth(frame, SplitterOf(frame)->width() - 10);
    EXPECT_EQ(PanelWidth(frame), moved);

    MainFrame()->ExecuteCommand(ID_WINDOW_SPLIT);
    KeyOnHandle(frame, Qt::Key_Left);
    EXPECT_LT(PanelWidth(frame), moved);
    KeyOnHandle(frame, Qt::Key_Escape);
    // Escape goes back to the width at the start of this second move, not to the initial 200.
    EXPECT_EQ(PanelWidth(frame), moved);
    EXPECT_TRUE(Enabled(ID_WINDOW_SPLIT));
}

TEST_F(ChildFrame, APartlyBuiltWindowIsDestroyed)
{
    CMultiDocTemplate failing(IDR_MODELTYPE, CDravikDoc::GetThisClass(), CHalfBuiltFrame::GetThisClass(),
                              CRenderView::GetThisClass());
    // Must exist before the call below, which does not return until the message box has been
    // answered.
    MessageBoxDriver driver;
    // A null path asks for a new, empty document.
    EXPECT_EQ(failing.OpenDocumentFile(nullptr), nullptr);
    EventLoopWait::UntilSettled();
    EXPECT_EQ(driver.text, QStringLiteral("Failed to create empty document."));
    EXPECT_TRUE(failing.GetDocuments().empty());
    // The window from the start of the application is the only one left, both in Qt's list and in
    // the application's own.
    EXPECT_EQ(MainFrame()->MDIClient()->subWindowList().size(), 1);
    EXPECT_EQ(DocumentWindows().size(), 1u);
}

} // namespace
