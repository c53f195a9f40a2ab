/*
 * Moves the scale trackbars by keys, by dragging and by the wheel, and checks that the view's
 * scale factors follow as position times 0.02. SetUp finds the three trackbars once the panel
 * exists, and the helpers turn a target position into key presses or locate the thumb to drag. The
 * later tests cover the box that ties Y and Z to X, and the form's own scroll bars. Keys are sent
 * straight to a widget, whereas the wheel follows the real pointer and therefore needs an active
 * window and waits.
 */
#include "support/DocumentWindowFixture.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"
#include "support/XMouse.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "platform/core/AfxRes.h"
#include "res/resource.h"
#include "view/RenderView.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

class Scaling : public DocumentWindowFixture {
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        StartWithPanelAndView();
        // The lookups need the panel, so they come after the start.
        x = Control<QSlider>(panel, IDC_SLIDER_SCALE_X);
        y = Control<QSlider>(panel, IDC_SLIDER_SCALE_Y);
        z = Control<QSlider>(panel, IDC_SLIDER_SCALE_Z);
    }

    // Presses a key on a trackbar `times` times, as a user with the trackbar focused would.
    static void Press(QSlider* slider, Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(slider, key);
    }

    // Moves a trackbar from 50 to a position with the arrow keys.
    static void StepTo(QSlider* slider, int position)
    {
        // Counts from where the trackbar stands, not from a fixed 50: going from 25 to 75 takes 50
        // presses of Right, from 50 to 2 takes 48 of Left, and no press is sent if it is already
        // there. This relies on a line size of 1.
        const int steps = position - slider->value();
        Press(slider, steps > 0 ? Qt::Key_Right : Qt::Key_Left, std::abs(steps));
    }

    // Finds the thumb's rectangle, in the trackbar's coordinates, by asking the style that draws
    // it. The option is filled in by hand because the slider's own function for that is protected.
    static QRect Thumb(QSlider* slider)
    {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.singleStep = slider->singleStep();
        option.pageStep = slider->pageStep();
        option.tickPosition = slider->tickPosition();
        option.subControls = QStyle::SC_All;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    }

    QSlider* x = nullptr;
    QSlider* y = nullptr;
    QSlider* z = nullptr;
};

TEST_F(Scaling, PositionsGiveTheirScale)
{
    struct Case {
        int position;
        float scale;
    };
    // The cases run on from one another, so the trackbar goes from 50 to 25, then to 75, back to
    // 50 and down to 2. The last gives 2 * 0.02 = 0.04.
    for (const Case c : {Case{25, 0.5f}, Case{75, 1.5f}, Case{50, 1.0f}, Case{2, 0.04f}}) {
        StepTo(x, c.position);
        EXPECT_EQ(x->value(), c.position);
        EXPECT_EQ(view->m_fScaleX, c.scale) << c.position;
    }
    // Home stops at 1 and not at 0, so the smallest scale is 0.02 and the model is not flattened
    // to nothing.
    Press(x, Qt::Key_Home);
    EXPECT_EQ(x->value(), 1);
    EXPECT_EQ(view->m_fScaleX, 0.02f);
    EXPECT_FALSE(FrameAfter(view, [this] { Press(x, Qt::Key_End); }).isNull());
    EXPECT_EQ(x->value(), 100);
    EXPECT_EQ(view->m_fScaleX, 2.0f);
    EXPECT_EQ(view->m_fScaleY, 1.0f);
    EXPECT_EQ(view->m_fScaleZ, 1.0f);
}

TEST_F(Scaling, EachArrowKeyStepsByTheLineSize)
{
    // Goes through 51, 52 and 53, which the fixed numbers further down build on.
    for (int step = 1; step <= 3; ++step) {
        Press(z, Qt::Key_Right);
        EXPECT_EQ(z->value(), 50 + step * z->singleStep());
        EXPECT_EQ(view->m_fScaleZ, float(z->value()) * 0.02f);
    }
    Press(z, Qt::Key_Left);
    EXPECT_EQ(view->m_fScaleZ, float(52) * 0.02f);

    // As on a trackbar, Up and Page Up move towards the minimum, Down and Page Down away from it.
    Press(z, Qt::Key_Up);
    EXPECT_EQ(z->value(), 51);
    Press(z, Qt::Key_Down, 2);
    EXPECT_EQ(z->value(), 53);
    Press(z, Qt::Key_PageUp);
    EXPECT_EQ(z->value(), 53 - z->pageStep());
    Press(z, Qt::Key_PageDown);
    EXPECT_EQ(z->value(), 53);
    EXPECT_EQ(view->m_fScaleZ, float(53) * 0.02f);
}

TEST_F(Scaling, ThumbDragUpdatesAtEveryStep)
{
    // Taken before the press, while the thumb is at rest; the pointer must land on the thumb
    // itself to start a drag.
    const QRect thumb = Thumb(y);
    QPoint at = thumb.center();
    Mouse::Press(y, at);
    ASSERT_TRUE(y->isSliderDown());
    float previous = view->m_fScaleY;
    for (int i = 0; i < 5; ++i) {
        // The offsets add up, 30 pixels in all. Each move has to be long enough to change the
        // position by at least one, or the strict comparison below would fail.
        at += QPoint(6, 0);
        Mouse::Move(y, at);
        EXPECT_TRUE(y->isSliderDown());
        EXPECT_EQ(view->m_fScaleY, float(y->value()) * 0.02f);
        EXPECT_GT(view->m_fScaleY, previous) << "move " << i;
        previous = view->m_fScaleY;
    }
    Mouse::Release(y, at);
    EXPECT_FALSE(y->isSliderDown());
    // Letting go must not change the scale again.
    EXPECT_EQ(view->m_fScaleY, previous);
    EXPECT_EQ(view->m_fScaleX, 1.0f);
}

TEST_F(Scaling, LinkTiesYAndZToX)
{
    auto* link = Control<QAbstractButton>(panel, IDC_CHECK_LINK_SCALE);
    StepTo(x, 75);
    // Gives Y a position of its own, so that the link has something to override.
    StepTo(y, 20);
    ASSERT_EQ(view->m_fScaleY, float(20) * 0.02f);

    EXPECT_FALSE(FrameAfter(view, [&] { Mouse::ClickIndicator(link); }).isNull());
    EXPECT_EQ(panel->m_bLinkScale, 1);
    // Linking copies X's position at once, without waiting for X to move: 75 gives 75 * 0.02 = 1.5
    // for both.
    EXPECT_EQ(y->value(), 75);
    EXPECT_EQ(z->value(), 75);
    EXPECT_FALSE(y->isEnabled());
    EXPECT_FALSE(z->isEnabled());
    EXPECT_EQ(view->m_fScaleY, 1.5f);
    EXPECT_EQ(view->m_fScaleZ, 1.5f);

    StepTo(x, 25);
    EXPECT_EQ(y->value(), 25);
    EXPECT_EQ(z->value(), 25);
    for (float scale : {view->m_fScaleX, view->m_fScaleY, view->m_fScaleZ})
        EXPECT_EQ(scale, 0.5f);

    // Unlinked, Y and Z stand where X put them and the scales stay until a trackbar moves.
    Mouse::ClickIndicator(link);
    EXPECT_TRUE(y->isEnabled());
    EXPECT_TRUE(z->isEnabled());
    EXPECT_EQ(y->value(), 25);
    EXPECT_EQ(view->m_fScaleY, 0.5f);
    Press(y, Qt::Key_Right);
    EXPECT_EQ(view->m_fScaleY, float(26) * 0.02f);
    EXPECT_EQ(view->m_fScaleX, 0.5f);
    EXPECT_EQ(view->m_fScaleZ, 0.5f);
}

// X is not moved while the link is on, so the 1.5 can only come from linking itself. Y must not
// fall back to its earlier 20, which would be 0.4.
TEST_F(Scaling, UnlinkingKeepsTheLinkedScales)
{
    StepTo(x, 75);
    StepTo(y, 20);
    auto* link = Control<QAbstractButton>(panel, IDC_CHECK_LINK_SCALE);
    Mouse::ClickIndicator(link);
    Mouse::ClickIndicator(link);
    EXPECT_EQ(y->value(), 75);
    EXPECT_EQ(view->m_fScaleY, 1.5f);
    EXPECT_EQ(view->m_fScaleZ, 1.5f);
}

TEST_F(Scaling, FormsOwnScrollBarScrollsAndReadsTheTrackbarsAgain)
{
    // Narrower than the form: the divider moved left from the keyboard.
    MainFrame()->ExecuteCommand(ID_WINDOW_SPLIT);
    // A splitter's handle 0 is hidden; handle 1 is the divider between the first two panes.
    QWidget* divider = static_cast<QSplitter*>(ChildFrameOf()->m_wndSplitter.m_hWnd)->handle(1);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(divider, Qt::Key_Left);
    QTest::keyClick(divider, Qt::Key_Return);
    EventLoopWait::UntilSettled();
    QScrollBar* bar = static_cast<QScrollArea*>(panel->m_hWnd)->horizontalScrollBar();
    // There is only something to scroll if the pane is narrower than the form.
    ASSERT_LT(panel->m_hWnd->width(), panel->ClientWidget()->width());
    ASSERT_TRUE(bar->isVisible());

    // A scale no trackbar can give, as they end at 2.0. Scrolling makes the panel read its
    // trackbars again, so the value returns to the 1.0 of position 50.
    view->m_fScaleX = 3.0f;
    const QImage frame = FrameAfter(view, [bar] { Mouse::Click(bar, QPoint(bar->width() - 4, bar->height() / 2)); });
    EXPECT_FALSE(frame.isNull());
    EXPECT_GT(bar->value(), 0);
    // Scrolling right moves the form left inside its pane, to a negative x.
    EXPECT_LT(panel->ClientWidget()->x(), 0);
    EXPECT_EQ(view->m_fScaleX, 1.0f);
    EXPECT_EQ(x->value(), 50);
}

TEST_F(Scaling, TheWheelScrollsThePanelAndMovesOnlyAFocusedTrackbar)
{
    MainFrame()->m_hWnd->show();
    ASSERT_TRUE(EventLoopWait::UntilActive(MainFrame()->m_hWnd));
    auto* area = static_cast<QScrollArea*>(panel->m_hWnd);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the form is taller than the pane";
    area->ensureWidgetVisible(x);
    EventLoopWait::UntilSettled();
    // Towards the end of the form that has room left.
    const int notches = bar->value() > bar->minimum() ? 1 : -1;
    // A quarter of the way along, clear of the thumb, which stands near the middle at 50.
    const QPoint onTrack(x->width() / 4, x->height() / 2);

    // The pointer merely passes over the trackbar on its way.
    Control<QAbstractButton>(panel, IDC_CHECK_ANTIALIAS)->setFocus();
    ASSERT_FALSE(x->hasFocus());
    int scrolled = bar->value();
    ASSERT_TRUE(XMouse::MoveTo(x->mapToGlobal(onTrack)));
    // The wheel goes where the window system has seen the pointer arrive.
    ASSERT_TRUE(EventLoopWait::Until([&] { return x->underMouse(); }));
    ASSERT_TRUE(XMouse::Turn(notches));
    EXPECT_TRUE(EventLoopWait::Until([&] { return bar->value() != scrolled; })) << "the panel scrolls";
    EventLoopWait::UntilSettled();
    EXPECT_EQ(x->value(), 50);
    EXPECT_EQ(view->m_fScaleX, 1.0f);

    // Once it has the focus, the wheel moves its thumb and the panel stays.
    area->ensureWidgetVisible(x);
    EventLoopWait::UntilSettled();
    x->setFocus(Qt::TabFocusReason);
    // Read again, because bringing the trackbar into view may have scrolled the panel.
    scrolled = bar->value();
    ASSERT_TRUE(XMouse::MoveTo(x->mapToGlobal(onTrack)));
    ASSERT_TRUE(EventLoopWait::Until([&] { return x->underMouse(); }));
    ASSERT_TRUE(XMouse::Turn(-1));
    EXPECT_TRUE(EventLoopWait::Until([&] { return x->value() != 50; })) << "the trackbar moves";
    EventLoopWait::UntilSettled();
    EXPECT_EQ(view->m_fScaleX, float(x->value()) / 50.0f);
    EXPECT_EQ(bar->value(), scrolled);
}

} // namespace
