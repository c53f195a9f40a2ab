// Runs at the scale factor that QT_SCALE_FACTOR gives, as CTest does at 1, 1.25, 1.5 and 2.

#include "support/DocumentWindowFixture.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "view/RenderView.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <optional>
#include <string>

namespace {

class HighDpi : public DocumentWindowFixture {
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        StartWithPanelAndView();
        QWidget* window = MainFrame()->m_hWnd;
        window->show();
        ASSERT_TRUE(EventLoopWait::UntilActive(window));
        EventLoopWait::UntilSettled();
        trace.emplace(__FILE__, __LINE__, "scale factor " + std::to_string(window->devicePixelRatioF()));
    }

    QScrollArea* PanelArea() const { return static_cast<QScrollArea*>(panel->m_hWnd); }

    // The width that a control needs to show its text whole, as its style lays it out.
    static int NeededWidth(QWidget* control)
    {
        if (auto* label = qobject_cast<QLabel*>(control))
            return label->fontMetrics().horizontalAdvance(label->text());
        if (auto* box = qobject_cast<QGroupBox*>(control))
            return box->fontMetrics().horizontalAdvance(QString(box->title()).remove(QLatin1Char('&')));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            return button->sizeHint().width();
        return 0;
    }

    // Every label of the panel whole within its control, every control within the pane's width.
    void ExpectEveryLabelWhole() const
    {
        const QWidget* viewport = PanelArea()->viewport();
        int controls = 0;
        for (QObject* child : panel->ClientWidget()->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (!control || !control->isVisible())
                continue;
            ++controls;
            const QString name = control->property("afxId").toString() + " " + control->metaObject()->className();
            EXPECT_LE(NeededWidth(control), control->width()) << name.toStdString();
            const QRect shown(control->mapTo(viewport, QPoint()), control->size());
            EXPECT_GE(shown.left(), 0) << name.toStdString();
            EXPECT_LE(shown.right(), viewport->rect().right()) << name.toStdString();
        }
        EXPECT_EQ(controls, 24);
    }

    // The drawn sphere's bounding box in the view's device pixels, against the black background.
    static QRect SphereBounds(const QImage& image)
    {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 40)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    std::optional<testing::ScopedTrace> trace;
};

} // namespace

TEST_F(HighDpi, ThePanelShowsEveryLabelWholeAtTheDefaultWindowSize)
{
    EXPECT_EQ(panel->m_hWnd->width(), 200);
    EXPECT_FALSE(PanelArea()->horizontalScrollBar()->isVisible());
    ExpectEveryLabelWhole();

    ActiveDocumentWindow()->SubWindow()->showMaximized();
    EventLoopWait::UntilSettled();
    EXPECT_EQ(panel->m_hWnd->width(), 200);
    EXPECT_FALSE(PanelArea()->horizontalScrollBar()->isVisible());
    ExpectEveryLabelWhole();
}

TEST_F(HighDpi, TheSphereIsCentredAndWholeInTheView)
{
    const QImage frame = FrameAfter(view, [this] { view->Invalidate(FALSE); });
    ASSERT_FALSE(frame.isNull());
    const qreal ratio = view->m_hWnd->devicePixelRatioF();
    EXPECT_EQ(frame.size(), (QSizeF(view->m_hWnd->size()) * ratio).toSize());
    // The view's client area is its surface, in device pixels.
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(QSize(client.Width(), client.Height()), frame.size());
    const QRect sphere = SphereBounds(frame);
    ASSERT_FALSE(sphere.isEmpty());
    // Whole: clear of every edge; centred to within a pixel or two of rounding.
    EXPECT_GT(sphere.left(), 0);
    EXPECT_GT(sphere.top(), 0);
    EXPECT_LT(sphere.right(), frame.width() - 1);
    EXPECT_LT(sphere.bottom(), frame.height() - 1);
    const QPointF offset = QRectF(sphere).center() - QRectF(frame.rect()).center();
    EXPECT_LE(std::abs(offset.x()), 2.0) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 2.0) << offset.y();
    // The sphere fills most of the height, as at any scale.
    EXPECT_GT(sphere.height(), frame.height() / 3);
}

TEST_F(HighDpi, ADragTurnsOneDegreeForEveryThreePixels)
{
    Mouse::Drag(view->m_hWnd, QPoint(20, 40), QPoint(50, 40), 3);
    EXPECT_FLOAT_EQ(view->m_fAngleY, 10.0f);
    EXPECT_FLOAT_EQ(view->m_fAngleX, 0.0f);
}
