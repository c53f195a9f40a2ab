#include "support/DocumentWindowFixture.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "platform/core/AfxRes.h"
#include "view/RenderView.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

QWindow* TopLevel(QWidget* widget)
{
    return widget->window()->windowHandle();
}

QPoint InTopLevel(QWidget* widget, QPoint point)
{
    return widget->mapTo(widget->window(), point);
}

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

} // namespace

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

void DocumentWindowFixture::PressAt(QWidget* widget, QPoint point)
{
    QTest::mousePress(TopLevel(widget), Qt::LeftButton, {}, InTopLevel(widget, point));
}

void DocumentWindowFixture::ReleaseAt(QWidget* widget, QPoint point)
{
    QTest::mouseRelease(TopLevel(widget), Qt::LeftButton, {}, InTopLevel(widget, point));
}

void DocumentWindowFixture::MoveTo(QWidget* widget, QPoint point)
{
    QTest::mouseMove(TopLevel(widget), InTopLevel(widget, point));
}

void DocumentWindowFixture::ClickAt(QWidget* widget, QPoint point)
{
    PressAt(widget, point);
    ReleaseAt(widget, point);
}

void DocumentWindowFixture::Click(QAbstractButton* button)
{
    ClickAt(button, QPoint(6, button->height() / 2));
}

QImage DocumentWindowFixture::FrameAfter(CRenderView* view, const std::function<void()>& action)
{
    PaintCounter counter;
    view->m_hWnd->installEventFilter(&counter);
    action();
    QElapsedTimer timer;
    timer.start();
    while (counter.count == 0 && timer.elapsed() < 3000)
        QTest::qWait(5);
    view->m_hWnd->removeEventFilter(&counter);
    if (counter.count == 0)
        return {};
    // The swap has reached the server once it has answered a round trip.
    QTest::qWait(20);
    return Grab(view->m_hWnd);
}

QImage DocumentWindowFixture::GrabWidget(QWidget* widget)
{
    const QPoint origin = InTopLevel(widget, QPoint());
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget->window()->winId(), origin.x(), origin.y(), widget->width(), widget->height())
        .toImage();
}
