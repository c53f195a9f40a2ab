#include "support/DocumentWindowFixture.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "platform/AfxRes.h"
#include "platform/CmdUI.h"
#include "platform/Document.h"
#include "view/DravikDoc.h"
#include "view/RenderView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTest>

namespace {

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
        window->resize(window->width() + width - SplitterOf(frame)->width(), window->height());
        Pump(50);
        ASSERT_EQ(SplitterOf(frame)->width(), width);
    }

    bool Enabled(UINT nID) const
    {
        CCmdUI state(nID);
        state.DoUpdate(MainFrame(), TRUE);
        return state.IsEnabled();
    }

    static void KeyOnHandle(CChildFrame* frame, Qt::Key key)
    {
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
    EXPECT_EQ(panel->GetDocument(), static_cast<CDocument*>(view->GetDocument()));
    EXPECT_EQ(view->GetDocument()->GetViews().size(), 2u);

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
    Pump(50);
    CMDIChildWnd* second = ActiveDocumentWindow();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetWindowText(), QStringLiteral("Model1:1"));
    EXPECT_EQ(second->GetWindowText(), QStringLiteral("Model1:2"));
    EXPECT_EQ(RenderViewOf(second)->GetDocument()->GetViews().size(), 4u);
    EXPECT_NE(PanelOf(first), PanelOf(second));

    second->SendMessage(WM_CLOSE);
    Pump(50);
    EXPECT_EQ(first->GetWindowText(), QStringLiteral("Model1"));
}

TEST_F(ChildFrame, DraggingTheDividerMovesOnlyThisWindowsPanes)
{
    CMDIChildWnd* a = ActiveDocumentWindow();
    CMDIChildWnd* b = NewDocumentWindow();
    MainFrame()->MDIClient()->tileSubWindows();
    Pump(100);
    // Points in the splitter, which stays where it is while the divider moves.
    QSplitter* splitter = SplitterOf(ChildFrameOf(b));
    const QPoint grip = splitter->handle(1)->geometry().center();
    PressAt(splitter, grip);
    MoveTo(splitter, grip + QPoint(20, 0));
    EXPECT_EQ(PanelWidth(ChildFrameOf(b)), 220);
    MoveTo(splitter, grip + QPoint(40, 0));
    ReleaseAt(splitter, grip + QPoint(40, 0));
    Pump(50);
    EXPECT_EQ(PanelWidth(ChildFrameOf(b)), 240);
    EXPECT_EQ(PanelWidth(ChildFrameOf(a)), 200);

    // The dragged width is the one the panel keeps from now on.
    SetSplitterWidth(ChildFrameOf(b), 180);
    SetSplitterWidth(ChildFrameOf(b), 600);
    EXPECT_EQ(PanelWidth(ChildFrameOf(b)), 240);
}

TEST_F(ChildFrame, ClicksAndPaneCommandsChooseTheActivePane)
{
    CChildFrame* frame = ChildFrameOf();
    CView* panel = PanelOf();
    CView* view = RenderViewOf();
    EXPECT_EQ(frame->GetActiveView(), panel);
    EXPECT_FALSE(Enabled(ID_FILE_PRINT));

    ClickAt(view->m_hWnd, QPoint(30, 30));
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(Enabled(ID_FILE_PRINT));

    ASSERT_TRUE(Enabled(ID_NEXT_PANE));
    MainFrame()->m_hWnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainFrame()->m_hWnd));
    QTest::keyClick(MainFrame()->m_hWnd->windowHandle(), Qt::Key_F6);
    EXPECT_EQ(frame->GetActiveView(), panel);
    QTest::keyClick(MainFrame()->m_hWnd->windowHandle(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(frame->GetActiveView(), view);
    MainFrame()->ExecuteCommand(ID_PREV_PANE);
    EXPECT_EQ(frame->GetActiveView(), panel);

    ClickAt(PanelOf()->ClientWidget(), QPoint(2, 2));
    EXPECT_EQ(frame->GetActiveView(), panel);
}

TEST_F(ChildFrame, SplitMovesTheDividerFromTheKeyboard)
{
    CChildFrame* frame = ChildFrameOf();
    ASSERT_TRUE(Enabled(ID_WINDOW_SPLIT));
    MainFrame()->ExecuteCommand(ID_WINDOW_SPLIT);
    EXPECT_FALSE(Enabled(ID_WINDOW_SPLIT));
    KeyOnHandle(frame, Qt::Key_Right);
    KeyOnHandle(frame, Qt::Key_Right);
    const int moved = PanelWidth(frame);
    EXPECT_GT(moved, 200);
    KeyOnHandle(frame, Qt::Key_Return);
    EXPECT_TRUE(Enabled(ID_WINDOW_SPLIT));
    EXPECT_EQ(PanelWidth(frame), moved);
    SetSplitterWidth(frame, SplitterOf(frame)->width() - 10);
    EXPECT_EQ(PanelWidth(frame), moved);

    MainFrame()->ExecuteCommand(ID_WINDOW_SPLIT);
    KeyOnHandle(frame, Qt::Key_Left);
    EXPECT_LT(PanelWidth(frame), moved);
    KeyOnHandle(frame, Qt::Key_Escape);
    EXPECT_EQ(PanelWidth(frame), moved);
    EXPECT_TRUE(Enabled(ID_WINDOW_SPLIT));
}

} // namespace
