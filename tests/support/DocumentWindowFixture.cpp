/*
 * Reaches a document window's panel, controls and view through its child frame, opens and tiles
 * such windows, and captures what they show. Where an action should lead to a paint, the watch or
 * counter is set up before the action, so that a paint during the action itself is not missed.
 */
#include "support/ComposedScreen.h"
#include "support/DocumentWindowFixture.h"

#include "support/PaintCounter.h"
#include "support/PaintWatch.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "platform/core/AfxRes.h"
#include "view/RenderView.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>

CChildFrame* DocumentWindowFixture::ChildFrameOf(CMDIChildWnd* frame) const
{
    return dynamic_cast<CChildFrame*>(frame ? frame : ActiveDocumentWindow());
}

CFormCommandView* DocumentWindowFixture::PanelOf(CMDIChildWnd* frame) const
{
    // A null frame means the active document window; a window of another class gives null here,
    // not a failed cast later.
    CChildFrame* child = ChildFrameOf(frame);
    return child ? dynamic_cast<CFormCommandView*>(child->m_wndSplitter.GetPane(0, 0)) : nullptr;
}

void DocumentWindowFixture::StartWithPanelAndView()
{
    StartApp();
    panel = PanelOf();
    view = RenderViewOf();
    // A failed assertion returns from this function only, so the calling test still runs on with
    // the null pointer.
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(view, nullptr);
}

QWidget* DocumentWindowFixture::FindControl(CFormCommandView* panel, int id) const
{
    // Looks at direct children only. A widget without the property reads as 0, so looking up
    // identifier 0 would match it.
    for (QObject* child : panel->ClientWidget()->children())
        if (child->isWidgetType() && child->property("afxId").toInt() == id)
            return static_cast<QWidget*>(child);
    return nullptr;
}

CMDIChildWnd* DocumentWindowFixture::NewDocumentWindow()
{
    const PaintWatch paints;
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_TRUE(WaitUntil([&] { return ViewsHavePainted(paints); })) << "the new window's view never drew";
    return ActiveDocumentWindow();
}

CMDIChildWnd* DocumentWindowFixture::NewTiledDocumentWindow()
{
    CMDIChildWnd* window = NewDocumentWindow();
    // Started once the new window has drawn, this second watch holds only the paints owed for the
    // tiling.
    const PaintWatch paints;
    MainFrame()->MDIClient()->tileSubWindows();
    EXPECT_TRUE(WaitUntil([&] { return ViewsHavePainted(paints); })) << "a view never drew at its tiled size";
    return window;
}

QImage DocumentWindowFixture::FrameAfter(CRenderView* view, const std::function<void()>& action)
{
    const PaintCounter counter(view->m_hWnd);
    action();
    if (!WaitUntil([&] { return counter.Count() > 0; }))
        return {};
    AwaitSwappedFrames();
    return Grab(view->m_hWnd);
}

QImage DocumentWindowFixture::GrabWidget(QWidget* widget)
{
    if (ComposedScreen::IsWayland())
        return ComposedScreen::Grab(widget);
    // The grab is taken from the top-level window at the widget's offset in it, so a widget
    // without a native window works too.
    const QPoint origin = widget->mapTo(widget->window(), QPoint());
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget->window()->winId(), origin.x(), origin.y(), widget->width(), widget->height())
        .toImage();
}
