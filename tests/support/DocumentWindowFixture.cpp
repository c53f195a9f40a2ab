#include "support/DocumentWindowFixture.h"

#include "support/PaintCounter.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "platform/core/AfxRes.h"
#include "view/RenderView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTest>

CChildFrame* DocumentWindowFixture::ChildFrameOf(CMDIChildWnd* frame) const
{
    return dynamic_cast<CChildFrame*>(frame ? frame : ActiveDocumentWindow());
}

CFormCommandView* DocumentWindowFixture::PanelOf(CMDIChildWnd* frame) const
{
    CChildFrame* child = ChildFrameOf(frame);
    return child ? dynamic_cast<CFormCommandView*>(child->m_wndSplitter.GetPane(0, 0)) : nullptr;
}

void DocumentWindowFixture::StartWithPanelAndView()
{
    StartApp();
    panel = PanelOf();
    view = RenderViewOf();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(view, nullptr);
}

QWidget* DocumentWindowFixture::FindControl(CFormCommandView* panel, int id) const
{
    for (QObject* child : panel->ClientWidget()->children())
        if (child->isWidgetType() && child->property("afxId").toInt() == id)
            return static_cast<QWidget*>(child);
    return nullptr;
}

CMDIChildWnd* DocumentWindowFixture::NewDocumentWindow()
{
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump(50);
    return ActiveDocumentWindow();
}

CMDIChildWnd* DocumentWindowFixture::NewTiledDocumentWindow()
{
    CMDIChildWnd* window = NewDocumentWindow();
    MainFrame()->MDIClient()->tileSubWindows();
    Pump(100);
    return window;
}

QImage DocumentWindowFixture::FrameAfter(CRenderView* view, const std::function<void()>& action)
{
    const PaintCounter counter(view->m_hWnd);
    action();
    QElapsedTimer timer;
    timer.start();
    while (counter.Count() == 0 && timer.elapsed() < 3000)
        QTest::qWait(5);
    if (counter.Count() == 0)
        return {};
    // The swap has reached the server once it has answered a round trip.
    QTest::qWait(20);
    return Grab(view->m_hWnd);
}

QImage DocumentWindowFixture::GrabWidget(QWidget* widget)
{
    const QPoint origin = widget->mapTo(widget->window(), QPoint());
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget->window()->winId(), origin.x(), origin.y(), widget->width(), widget->height())
        .toImage();
}
