#include "support/AppFixture.h"
#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"
#include "support/ForwardingBinding.h"
#include "support/Mouse.h"
#include "support/PaintCounter.h"
#include "support/ReferenceRenderer.h"
#include "support/TickCounter.h"
#include "support/XMouse.h"

#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/gl/GlBinding.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "view/RenderView.h"

#include <GL/gl.h>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QWindow>
#include <X11/Xlib.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <numeric>

namespace {

struct LightTerms {
    std::array<GLfloat, 4> ambient;
    std::array<GLfloat, 4> diffuse;
    std::array<GLfloat, 4> specular;
};

LightTerms Light0()
{
    LightTerms terms{};
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, terms.ambient.data());
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, terms.diffuse.data());
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, terms.specular.data());
    return terms;
}

std::array<GLint, 4> Viewport()
{
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

std::array<GLfloat, 16> Matrix(GLenum which)
{
    std::array<GLfloat, 16> matrix{};
    glGetFloatv(which, matrix.data());
    return matrix;
}

// The extent of what differs from the background colour.
struct Extent {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1, count = 0;
};

Extent DrawnExtent(const QImage& image, QRgb background)
{
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
                ++e.count;
            }
    return e;
}

// Refuses to make rendering contexts.
class ContextlessBinding : public ForwardingBinding {
public:
    HGLRC CreateContext(HDC) override { return nullptr; }
};

// Keeps count of the contexts that exist.
class CountingBinding : public ForwardingBinding {
public:
    HGLRC CreateContext(HDC hdc) override
    {
        HGLRC context = ForwardingBinding::CreateContext(hdc);
        if (context)
            ++live;
        return context;
    }
    BOOL DeleteContext(HGLRC hglrc) override
    {
        --live;
        deleted.push_back(hglrc);
        return ForwardingBinding::DeleteContext(hglrc);
    }
    int live = 0;
    std::vector<HGLRC> deleted;
};

class RenderView : public AppFixture {
protected:
    // Starts the application and takes the view of its first document window.
    void StartWithView()
    {
        StartApp();
        view = RenderViewOf();
        ASSERT_NE(view, nullptr);
    }

    // The views of the document windows, in the order the windows were opened.
    std::vector<CRenderView*> DocumentViews() const
    {
        std::vector<CRenderView*> views;
        for (CMDIChildWnd* frame : MainFrame()->DocumentWindows())
            views.push_back(RenderViewOf(frame));
        return views;
    }

    CRenderView* view = nullptr;
};

} // namespace

TEST_F(RenderView, FirstViewHasTheInitialRenderingState)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    ASSERT_TRUE(view->MakeContextCurrent());

    std::array<GLint, 2> polygonModes{};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes.data());
    EXPECT_EQ(polygonModes[0], GL_LINE);
    EXPECT_EQ(polygonModes[1], GL_LINE);
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    EXPECT_EQ(shadeModel, GL_FLAT);
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "the first resize turns the depth test on";
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat twoSided = 0;
    glGetFloatv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(twoSided, 1.0f);
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);

    const LightTerms light = Light0();
    EXPECT_EQ(light.ambient, (std::array<GLfloat, 4>{0.7f, 0.7f, 0.7f, 1.0f}));
    EXPECT_EQ(light.diffuse, (std::array<GLfloat, 4>{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(light.specular, (std::array<GLfloat, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    std::array<GLfloat, 4> position{};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position.data());
    EXPECT_EQ(position, (std::array<GLfloat, 4>{0, 0, 1, 0})) << "light 0 keeps OpenGL's directional default";

    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, client.Width(), client.Height()}));
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    EXPECT_EQ(view->m_fTransZ, -5.0f);
    EXPECT_EQ(view->m_fBackRed + view->m_fBackGreen + view->m_fBackBlue, 0.0f);
}

TEST_F(RenderView, FirstFrameShowsTheLitOutlinesAtTheRightSize)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    view->Invalidate(FALSE);
    ASSERT_TRUE(WaitForPaint(view));

    const QImage image = Grab(view->m_hWnd);
    ASSERT_FALSE(image.isNull());
    const Extent drawn = DrawnExtent(image, qRgb(0, 0, 0));
    ASSERT_GT(drawn.count, 0) << "the sphere is drawn";

    // Seen along the axis of the quadric, the outermost ring is the equator: radius 1 at distance
    // 5 under a 45 degree field of view.
    const double expectedRadius = 0.2 / std::tan(M_PI / 8) * image.height() / 2.0;
    const double width = drawn.right - drawn.left + 1;
    const double height = drawn.bottom - drawn.top + 1;
    EXPECT_NEAR(height / 2, expectedRadius, 3.0);
    EXPECT_NEAR(width / 2, expectedRadius, 3.0) << "the aspect ratio is the window's";
    EXPECT_NEAR((drawn.left + drawn.right) / 2.0, image.width() / 2.0, 2.0);
    EXPECT_NEAR((drawn.top + drawn.bottom) / 2.0, image.height() / 2.0, 2.0);

    // Outlines, not faces: most of the disc stays background, and the lines are lit grey.
    const double disc = M_PI * expectedRadius * expectedRadius;
    EXPECT_LT(drawn.count, disc * 0.5);
    const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_GT(qGray(centre), 100) << "lines meet at the pole, lit by the light from the viewer";
    EXPECT_EQ(qRed(centre), qGreen(centre));
    EXPECT_EQ(qGreen(centre), qBlue(centre));
}

// The pixels that differ between two frames, and the first of them.
struct Difference {
    int count = 0;
    QPoint first;
};

Difference DifferenceOf(const QImage& shown, const QImage& expected)
{
    Difference difference;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF) && difference.count++ == 0)
                difference.first = QPoint(x, y);
    return difference;
}

TEST_F(RenderView, WhatShowsIsTheReferenceFrameToThePixel)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    ASSERT_TRUE(view->MakeContextCurrent());
    GLint depthBits = 0;
    GLint stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    for (const float angle : {0.0f, 35.0f, 250.0f}) {
        view->m_fAngleY = angle;
        view->Invalidate(FALSE);
        ASSERT_TRUE(WaitForPaint(view));
        const QImage shown = Grab(view->m_hWnd);
        CRect client;
        view->GetClientRect(&client);
        ASSERT_EQ(shown.size(), QSize(client.Width(), client.Height())) << "the frame has the view's device pixels";
        const QImage expected = ReferenceFrame(shown.size(), angle, depthBits, stencilBits);
        ASSERT_FALSE(expected.isNull());
        const Difference difference = DifferenceOf(shown, expected);
        EXPECT_EQ(difference.count, 0) << "at " << angle << " degrees, first at " << difference.first.x() << ","
                                       << difference.first.y();
    }
}

TEST_F(RenderView, DraggingTurnsTheModelByAThirdOfADegreePerPixel)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());

    Mouse::Drag(view->m_hWnd, QPoint(50, 50), QPoint(53, 50));
    EXPECT_EQ(view->m_fAngleY, 1.0f);
    EXPECT_EQ(view->m_fAngleX, 0.0f);
    EXPECT_FALSE(view->m_bDragging);

    Mouse::Drag(view->m_hWnd, QPoint(50, 50), QPoint(50, 47));
    EXPECT_EQ(view->m_fAngleX, -1.0f) << "dragging up turns about X the negative way";
    EXPECT_EQ(view->m_fAngleY, 1.0f);
}

TEST_F(RenderView, ClickWithoutMovingChangesNothingAndRedrawsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    EventLoopWait::UntilSettled();

    PaintCounter paints(view->m_hWnd);
    Mouse::Click(view->m_hWnd, QPoint(40, 40));
    EventLoopWait::UntilSettled();
    EXPECT_EQ(view->m_fAngleX, 0.0f);
    EXPECT_EQ(view->m_fAngleY, 0.0f);
    EXPECT_EQ(paints.Count(), 0);
}

// Counts the mouse events that reach the widgets it watches, by widget.
class MouseEventCounter : public QObject {
public:
    void Watch(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            ++counts[watched];
            break;
        default:
            break;
        }
        return false;
    }
    std::map<QObject*, int> counts;
};

TEST_F(RenderView, ThePointersDragReachesTheViewAloneNotTheWindowsAroundIt)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    QWidget* widget = view->m_hWnd;
    MouseEventCounter around;
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        around.Watch(parent);
    EventLoopWait::UntilSettled();

    const QPoint middle = widget->mapToGlobal(widget->rect().center());
    ASSERT_TRUE(XMouse::MoveTo(middle));
    ASSERT_TRUE(XMouse::Press());
    for (int step = 1; step <= 6; ++step)
        ASSERT_TRUE(XMouse::MoveTo(middle + QPoint(step, 0)));
    ASSERT_TRUE(XMouse::Release());
    ASSERT_TRUE(EventLoopWait::Until([&] { return !view->m_bDragging && view->m_fAngleY == 2.0f; }))
        << "the drag turns the view; angle " << view->m_fAngleY;
    EventLoopWait::UntilSettled();
    // A mouse message goes to the window under the pointer. Windows around the view that were
    // offered its moves too would each do their own work for every one of them.
    for (const auto& [watched, count] : around.counts)
        EXPECT_EQ(count, 0) << watched->metaObject()->className() << " " << watched->objectName().toStdString();
}

TEST_F(RenderView, ReleaseOutsideTheViewLeavesItDragging)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    QWidget* widget = view->m_hWnd;

    Mouse::Press(widget, QPoint(30, 30));
    Mouse::Release(widget, QPoint(-20, 30));
    EXPECT_TRUE(view->m_bDragging);

    // Moves over the view with no button held keep turning the model.
    Mouse::Move(widget, QPoint(36, 30));
    EXPECT_EQ(view->m_fAngleY, 2.0f);
    // A release reaches the view only after a press in it: a click there ends the drag.
    Mouse::Click(widget, QPoint(36, 30));
    EXPECT_FALSE(view->m_bDragging);
    Mouse::Move(widget, QPoint(60, 30));
    EXPECT_EQ(view->m_fAngleY, 2.0f);
}

TEST_F(RenderView, TimerOneTurnsFiveDegreesAndOtherTimersNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    EventLoopWait::UntilSettled();

    PaintCounter paints(view->m_hWnd);
    view->SendMessage(WM_TIMER, 2);
    EventLoopWait::UntilSettled();
    EXPECT_EQ(view->m_fAngleY, 0.0f);
    EXPECT_EQ(paints.Count(), 0);

    for (int tick = 0; tick < 72; ++tick)
        view->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(view->m_fAngleY, 360.0f) << "a full turn reads 360, not 0";
    EXPECT_EQ(view->m_fAngleX, 0.0f);
    ASSERT_TRUE(WaitForPaint(view));
}

TEST_F(RenderView, AnglesStayWithinOneTurnWhereEveryStepIsExact)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    QWidget* widget = view->m_hWnd;

    struct Case {
        const char* what;
        float startX, startY;
        int ticks;
        QPoint drag;
        float x, y;
    };
    const Case cases[] = {
        {"72 ticks: a full turn", 0, 0, 72, {}, 0, 360},
        {"73 ticks: past a turn", 0, 0, 73, {}, 0, 5},
        {"145 ticks: past two turns", 0, 0, 145, {}, 0, 5},
        {"-360 and a tick", 0, -360, 1, {}, 0, -355},
        {"drag right up to 360", 0, 358, 0, {6, 0}, 0, 360},
        {"drag right across 360", 0, 359, 0, {6, 0}, 0, 1},
        {"drag down across 360", 359, 0, 0, {0, 6}, 1, 0},
        {"drag left below -360", 0, -359, 0, {-6, 0}, 0, -1},
        {"drag up below -360", -359, 0, 0, {0, -6}, -1, 0},
        {"drag up to -360", -358, 0, 0, {0, -6}, -360, 0},
    };
    for (const Case& c : cases) {
        view->m_fAngleX = c.startX;
        view->m_fAngleY = c.startY;
        for (int tick = 0; tick < c.ticks; ++tick)
            view->SendMessage(WM_TIMER, 1);
        if (!c.drag.isNull())
            Mouse::Drag(widget, QPoint(60, 60), QPoint(60, 60) + c.drag);
        EXPECT_EQ(view->m_fAngleX, c.x) << c.what;
        EXPECT_EQ(view->m_fAngleY, c.y) << c.what;
    }
    EventLoopWait::UntilSettled();
}

TEST_F(RenderView, RunningRotationTimerTurnsAndRepaintsTheView)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    EventLoopWait::UntilSettled();

    PaintCounter paints(view->m_hWnd);
    TickCounter ticks(view->m_hWnd);
    ASSERT_EQ(view->SetTimer(1, 10, nullptr), 1u);
    EXPECT_TRUE(EventLoopWait::Until([&] { return ticks.Count() >= 50; })) << "the timer ticks";
    view->KillTimer(1);
    // On X11 each tick repaints (bench/run measures the pace of the frames); a compositor asks
    // for frames at a pace of its own.
    if (ComposedScreen::IsWayland())
        EXPECT_GT(paints.Count(), 0);
    else
        EXPECT_NEAR(paints.Count(), ticks.Count(), 2.0) << "no tick goes unpainted";
    const float stopped = view->m_fAngleY;
    const long ticked = ticks.Count();
    EventLoopWait::ForTicks(10, 6);
    EXPECT_EQ(ticks.Count(), ticked) << "the timer has stopped";
    EXPECT_EQ(view->m_fAngleY, stopped);
}

// Counts each view's frames and the angle that each one last showed.
class ShownFrames : public ForwardingBinding {
public:
    HDC GetDC(HWND hWnd) override
    {
        HDC hdc = ForwardingBinding::GetDC(hWnd);
        windowOf[hdc] = hWnd;
        return hdc;
    }
    BOOL SwapBuffers(HDC hdc) override
    {
        const HWND window = windowOf[hdc];
        ++swaps[window];
        order.push_back(window);
        if (const auto view = viewOf.find(window); view != viewOf.end())
            shownAngle[window] = view->second->m_fAngleY;
        return ForwardingBinding::SwapBuffers(hdc);
    }
    // Records the angle that each of these views shows with its frames.
    void Watch(const std::vector<CRenderView*>& views)
    {
        for (const CRenderView* view : views)
            viewOf[view->m_hWnd] = view;
    }
    std::map<HDC, HWND> windowOf;
    std::map<HWND, const CRenderView*> viewOf;
    std::map<HWND, int> swaps;
    // The windows of the frames, in the order they were shown.
    std::vector<HWND> order;
    std::map<HWND, float> shownAngle;
};

// Frames that take longer by a given time each, as a slow renderer's would.
class SlowFrames : public ShownFrames {
public:
    explicit SlowFrames(std::chrono::microseconds extra) : extra(extra) {}
    BOOL SwapBuffers(HDC hdc) override
    {
        QThread::usleep(std::uint64_t(extra.count()));
        return ShownFrames::SwapBuffers(hdc);
    }
    std::chrono::microseconds extra;
};

struct CostlyFramesCase {
    const char* label;
    int views;
    std::chrono::microseconds extra;
};

void PrintTo(const CostlyFramesCase& costlyCase, std::ostream* out)
{
    *out << costlyCase.label;
}

class CostlyFrames : public RenderView, public ::testing::WithParamInterface<CostlyFramesCase> {};

// Views turning on 10 ms timers whose frames together take longer than a tick, on any machine:
// what the frames take more alone comes to 40 and 20 ms a round. If every pass painted all of
// them, the timers would tick only as often as all could be painted.
INSTANTIATE_TEST_SUITE_P(
    RenderView, CostlyFrames,
    ::testing::Values(CostlyFramesCase{"ten views of 4 ms, one a pass", 10, std::chrono::microseconds(4000)},
                      CostlyFramesCase{"twenty views of 1 ms, two a pass", 20, std::chrono::microseconds(1000)}));

TEST_P(CostlyFrames, TurningViewsKeepTheirTickAndAllRepaintAlike)
{
    SlowFrames frames(GetParam().extra);
    StartApp();
    while (int(MainFrame()->DocumentWindows().size()) < GetParam().views)
        MainFrame()->ExecuteCommand(ID_FILE_NEW);
    // Every view in sight: one that others cover paints nothing.
    MainFrame()->ExecuteCommand(ID_WINDOW_TILE_HORZ);
    EventLoopWait::UntilSettled();
    const std::vector<CRenderView*> views = DocumentViews();
    frames.Watch(views);
    std::vector<std::unique_ptr<TickCounter>> ticks;
    for (CRenderView* view : views) {
        ticks.push_back(std::make_unique<TickCounter>(view->m_hWnd));
        ASSERT_EQ(view->SetTimer(1, 10, nullptr), 1u);
    }
    // Whether every view has shown that many frames since `since`.
    const auto everyViewShowed = [&](int count, const std::map<HWND, int>& since) {
        return std::all_of(views.begin(), views.end(), [&](const CRenderView* view) {
            const auto before = since.find(view->m_hWnd);
            return frames.swaps[view->m_hWnd] - (before == since.end() ? 0 : before->second) >= count;
        });
    };
    const std::map<HWND, int> swapsAtStart = frames.swaps;
    ASSERT_TRUE(EventLoopWait::Until([&] { return everyViewShowed(2, swapsAtStart); }));
    std::vector<long> ticksBefore;
    for (const auto& counter : ticks)
        ticksBefore.push_back(counter->Count());
    const std::map<HWND, int> swapsBefore = frames.swaps;
    // A stretch of the views' own frames, however long the machine takes for them.
    ASSERT_TRUE(EventLoopWait::Until([&] { return everyViewShowed(10, swapsBefore); }));
    for (CRenderView* view : views)
        view->KillTimer(1);

    std::vector<int> painted;
    for (std::size_t i = 0; i < views.size(); ++i) {
        painted.push_back(frames.swaps[views[i]->m_hWnd] - swapsBefore.at(views[i]->m_hWnd));
        // Were every tick to wait for a frame of every view, each view would tick once a frame.
        // Taking turns, the views paint between the ticks, and a round of their frames spans
        // more than one tick (bench/run measures the ticks a second).
        EXPECT_GE(double(ticks[i]->Count() - ticksBefore[i]), 1.5 * painted.back()) << "view " << i;
    }
    // The views take turns: each shows about as many frames as the others, whichever timer
    // comes first in a pass.
    const double meanPainted = std::accumulate(painted.begin(), painted.end(), 0.0) / double(painted.size());
    for (std::size_t i = 0; i < painted.size(); ++i)
        EXPECT_GE(painted[i], meanPainted * 0.8) << "view " << i;
    // Once nothing turns, every view paints its last angle.
    const auto showsItsAngle = [&](const CRenderView* view) { return frames.shownAngle[view->m_hWnd] == view->m_fAngleY; };
    EventLoopWait::Until([&] { return std::all_of(views.begin(), views.end(), showsItsAngle); });
    for (std::size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(frames.shownAngle[views[i]->m_hWnd], views[i]->m_fAngleY) << "view " << i;
}

TEST_F(RenderView, ViewsAskingInOnePassPaintTheLongestWaitingFirst)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "on Wayland the compositor's frame callbacks pace the views, not the paint pacer";
    ShownFrames frames;
    StartApp();
    MainFrame()->ExecuteCommand(ID_FILE_NEW);
    MainFrame()->ExecuteCommand(ID_FILE_NEW);
    // Every view in sight: one that others cover paints nothing.
    MainFrame()->ExecuteCommand(ID_WINDOW_TILE_HORZ);
    EventLoopWait::UntilSettled();
    const std::vector<CRenderView*> views = DocumentViews();
    ASSERT_EQ(views.size(), 3u);
    // One frame each, the last view's first: the first view's frame is then the newest.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        const int before = frames.swaps[(*view)->m_hWnd];
        (*view)->InvalidateRect(nullptr, FALSE);
        ASSERT_TRUE(EventLoopWait::Until([&] { return frames.swaps[(*view)->m_hWnd] > before; }));
    }
    EventLoopWait::UntilSettled();

    // All of them ask in one pass, the first view first, as views whose timers come first in a
    // pass of the loop do.
    frames.order.clear();
    for (CRenderView* view : views)
        view->InvalidateRect(nullptr, FALSE);
    ASSERT_TRUE(EventLoopWait::Until([&] { return frames.order.size() >= views.size(); }));
    EXPECT_EQ(frames.order, (std::vector<HWND>{views[2]->m_hWnd, views[1]->m_hWnd, views[0]->m_hWnd}))
        << "the view whose last frame is the oldest paints first";
}

// A window of another X client over the whole screen, as another program's window would be.
class CoveringWindow {
public:
    CoveringWindow() : m_display(XOpenDisplay(nullptr))
    {
        const int screen = DefaultScreen(m_display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        m_window = XCreateWindow(m_display, RootWindow(m_display, screen), 0, 0,
                                 unsigned(DisplayWidth(m_display, screen)),
                                 unsigned(DisplayHeight(m_display, screen)), 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    ~CoveringWindow() { XCloseDisplay(m_display); }
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;

    void Remove()
    {
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window;
};

TEST_F(RenderView, ACoveredViewTurnsWithoutPaintingAndShowsItsAngleWhenUncovered)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "another X client's window covers nothing of a Wayland client's";
    ShownFrames frames;
    StartApp();
    MainFrame()->ExecuteCommand(ID_FILE_NEW);
    // Side by side, so that each view is in sight until the test covers it.
    MainFrame()->ExecuteCommand(ID_WINDOW_TILE_HORZ);
    EventLoopWait::UntilSettled();
    const std::vector<CRenderView*> views = DocumentViews();
    frames.Watch(views);
    ASSERT_EQ(views.size(), 2u);
    for (CRenderView* view : views)
        ASSERT_EQ(view->SetTimer(1, 10, nullptr), 1u);
    ASSERT_TRUE(EventLoopWait::Until([&] {
        return std::all_of(views.begin(), views.end(), [&](const CRenderView* view) { return frames.swaps[view->m_hWnd] > 5; });
    })) << "a view in sight paints its ticks";

    CoveringWindow cover;
    // The server has told the views that they are covered.
    EventLoopWait::UntilServerEventsDelivered();
    const std::map<HWND, int> swapsCovered = frames.swaps;
    TickCounter ticks(views.front()->m_hWnd);
    EXPECT_TRUE(EventLoopWait::Until([&] { return ticks.Count() >= 30; })) << "the timer goes on turning the model";
    for (CRenderView* view : views)
        EXPECT_EQ(frames.swaps[view->m_hWnd], swapsCovered.at(view->m_hWnd)) << "nobody sees these frames";
    for (CRenderView* view : views)
        view->KillTimer(1);

    cover.Remove();
    for (CRenderView* view : views) {
        EXPECT_TRUE(EventLoopWait::Until([&] { return frames.swaps[view->m_hWnd] > swapsCovered.at(view->m_hWnd); }))
            << "uncovered, it paints";
        EXPECT_EQ(frames.shownAngle[view->m_hWnd], view->m_fAngleY) << "and shows the angle it turned to";
    }
}

TEST_F(RenderView, DragInOneWindowChangesOnlyThatView)
{
    StartApp();
    CMDIChildWnd* first = ActiveDocumentWindow();
    MainFrame()->ExecuteCommand(ID_FILE_NEW);
    EventLoopWait::UntilSettled();
    CMDIChildWnd* second = ActiveDocumentWindow();
    ASSERT_NE(first, second);
    CRenderView* a = RenderViewOf(first);
    CRenderView* b = RenderViewOf(second);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a->m_hContext, b->m_hContext);

    ASSERT_TRUE(a->MakeContextCurrent());
    const auto viewportA = Viewport();
    const auto projectionA = Matrix(GL_PROJECTION_MATRIX);

    PaintCounter paintsA(a->m_hWnd);
    Mouse::Drag(b->m_hWnd, QPoint(20, 20), QPoint(29, 26));
    b->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 90));
    EventLoopWait::UntilSettled();
    EXPECT_EQ(b->m_fAngleY, 3.0f);
    EXPECT_EQ(b->m_fAngleX, 2.0f);
    EXPECT_EQ(a->m_fAngleY, 0.0f);
    EXPECT_EQ(a->m_fAngleX, 0.0f);
    EXPECT_EQ(paintsA.Count(), 0);

    ASSERT_TRUE(a->MakeContextCurrent());
    EXPECT_EQ(Viewport(), viewportA);
    EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projectionA);
    ASSERT_TRUE(b->MakeContextCurrent());
    EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 120, 90}));
}

TEST_F(RenderView, ResizeFitsTheProjectionIncludingEmptySizes)
{
    ASSERT_NO_FATAL_FAILURE(StartWithView());
    const double f = 1.0 / std::tan(M_PI / 8);

    struct Case {
        int cx, cy;
        double aspect;
    };
    for (const Case c : {Case{400, 200, 2.0}, Case{300, 0, 300.0}}) {
        view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(c.cx), WORD(c.cy)));
        ASSERT_TRUE(view->MakeContextCurrent());
        EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, c.cx, c.cy}));
        const auto projection = Matrix(GL_PROJECTION_MATRIX);
        EXPECT_NEAR(projection[0], f / c.aspect, 1e-5) << c.cx << "x" << c.cy;
        EXPECT_NEAR(projection[5], f, 1e-5);
        EXPECT_NEAR(projection[10], -(15.0 + 1.0) / (15.0 - 1.0), 1e-5);
        EXPECT_EQ(Matrix(GL_MODELVIEW_MATRIX)[0], 1.0f);
    }

    // 0 x 0: a 0 by 0 viewport, and an aspect of 0 that GLU declines, leaving the identity.
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
    ASSERT_TRUE(view->MakeContextCurrent());
    EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX)[0], 1.0f);
    view->Invalidate(FALSE);
    EventLoopWait::UntilSettled();
}

TEST_F(RenderView, ViewWithoutContextStaysBlankAndTheWindowOpens)
{
    ContextlessBinding binding;
    ASSERT_NO_FATAL_FAILURE(StartWithView()) << "the document window opens";
    EXPECT_EQ(view->m_hContext, nullptr);
    EXPECT_FALSE(view->MakeContextCurrent());
    view->Invalidate(FALSE);
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 100));
    view->SendMessage(WM_TIMER, 1);
    EventLoopWait::UntilSettled();
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(widget), nullptr) << "no message is shown";
    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(RenderView, ClosingADocumentWindowDeletesItsContext)
{
    CountingBinding binding;
    StartApp();
    MainFrame()->ExecuteCommand(ID_WINDOW_NEW);
    // Side by side, so that closing one uncovers nothing of the other, which would then paint and
    // make its own context current.
    MainFrame()->ExecuteCommand(ID_WINDOW_TILE_HORZ);
    Pump();
    ASSERT_EQ(binding.live, 2);
    ActiveDocumentWindow()->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(binding.live, 1);
    ASSERT_EQ(binding.deleted.size(), 1u);
    EXPECT_NE(wglGetCurrentContext(), binding.deleted.front()) << "the closed window's context is not current";
    // A compositor repaints the whole main window, the other view with it; on X11 nothing paints.
    if (!ComposedScreen::IsWayland()) {
        EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the thread is left without a current context";
    }
    ExitApp();
    EXPECT_EQ(binding.live, 0);
}

// Notes each update request that Qt delivers to a window: on Wayland, at the compositor's frame
// callbacks.
class FrameCallbacks : public QObject {
public:
    explicit FrameCallbacks(QWindow* window) : m_window(window) { window->installEventFilter(this); }
    ~FrameCallbacks() override { m_window->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::UpdateRequest;
        return false;
    }
    int count = 0;

private:
    QWindow* m_window;
};

TEST_F(RenderView, ATurningViewDrawsOnlyTheFramesThatTheCompositorAsksFor)
{
    if (!ComposedScreen::IsWayland())
        GTEST_SKIP() << "an X server asks for no frames";
    ShownFrames frames;
    StartApp();
    CRenderView* turning = RenderViewOf();
    frames.Watch({turning});
    const FrameCallbacks callbacks(MainFrame()->m_hWnd->windowHandle());
    TickCounter ticks(turning->m_hWnd);
    ASSERT_EQ(turning->SetTimer(1, 10, nullptr), 1u);
    ASSERT_TRUE(EventLoopWait::Until([&] { return frames.swaps[turning->m_hWnd] >= 3; }));
    const int swapsBefore = frames.swaps[turning->m_hWnd];
    const int callbacksBefore = callbacks.count;
    ASSERT_TRUE(EventLoopWait::Until([&] { return ticks.Count() >= 100; }));
    turning->KillTimer(1);
    const int drawn = frames.swaps[turning->m_hWnd] - swapsBefore;
    EXPECT_GT(drawn, 0);
    // A frame waits for the callback of the one before: one may be on its way at either end.
    EXPECT_LE(drawn, callbacks.count - callbacksBefore + 1) << "no frame is drawn that the compositor does not show";
}

TEST_F(RenderView, AMinimisedOrHiddenWindowDrawsNothingWhileItsViewTurns)
{
    if (qgetenv("WESTON_SHELL") != "desktop-shell.so")
        GTEST_SKIP() << "a window can be minimised only where the compositor minimises windows";
    ShownFrames frames;
    StartApp();
    CRenderView* turning = RenderViewOf();
    frames.Watch({turning});
    TickCounter ticks(turning->m_hWnd);
    ASSERT_EQ(turning->SetTimer(1, 10, nullptr), 1u);
    ASSERT_TRUE(EventLoopWait::Until([&] { return frames.swaps[turning->m_hWnd] >= 3; }));
    QWidget* window = MainFrame()->m_hWnd;
    window->showMinimized();
    // Qt finds the window unseen once the compositor's callbacks have stopped for a while.
    ASSERT_TRUE(EventLoopWait::Until([&] { return !window->windowHandle()->isExposed(); }));
    const struct {
        const char* what;
        std::function<void()> conceal;
    } concealments[] = {
        {"minimised", [] {}},
        {"hidden", [window] { window->hide(); }},
    };
    for (const auto& concealment : concealments) {
        concealment.conceal();
        const int swapsConcealed = frames.swaps[turning->m_hWnd];
        const long ticksConcealed = ticks.Count();
        EXPECT_TRUE(EventLoopWait::Until([&] { return ticks.Count() >= ticksConcealed + 50; }))
            << concealment.what << ": the timer goes on turning the model";
        EXPECT_EQ(frames.swaps[turning->m_hWnd], swapsConcealed) << concealment.what << ": nobody sees these frames";
    }
    turning->KillTimer(1);
    // A Wayland client cannot raise itself from minimised; shown anew, it is a new window.
    window->showNormal();
    const int swapsHidden = frames.swaps[turning->m_hWnd];
    EXPECT_TRUE(EventLoopWait::Until([&] { return frames.swaps[turning->m_hWnd] > swapsHidden; })) << "shown, it paints";
    EXPECT_EQ(frames.shownAngle[turning->m_hWnd], turning->m_fAngleY) << "the angle it turned to";
}

TEST_F(RenderView, ADocumentWindowCoveredByAnotherDrawsNothingUntilUncovered)
{
    ShownFrames frames;
    StartApp();
    CMDIChildWnd* covered = ActiveDocumentWindow();
    MainFrame()->ExecuteCommand(ID_FILE_NEW);
    CMDIChildWnd* covering = ActiveDocumentWindow();
    ASSERT_NE(covered, covering);
    const QRect over = covered->m_hWnd->geometry().united(covering->m_hWnd->geometry()).adjusted(-20, -20, 20, 20);
    covering->m_hWnd->setGeometry(over);
    covering->m_hWnd->raise();
    EventLoopWait::UntilSettled();
    CRenderView* hidden = RenderViewOf(covered);
    frames.Watch({hidden});
    TickCounter ticks(hidden->m_hWnd);
    const int swapsCovered = frames.swaps[hidden->m_hWnd];
    ASSERT_EQ(hidden->SetTimer(1, 10, nullptr), 1u);
    EXPECT_TRUE(EventLoopWait::Until([&] { return ticks.Count() >= 30; })) << "the timer goes on turning the model";
    EXPECT_EQ(frames.swaps[hidden->m_hWnd], swapsCovered) << "nobody sees these frames";
    hidden->KillTimer(1);

    covering->m_hWnd->move(over.bottomRight());
    EXPECT_TRUE(EventLoopWait::Until([&] { return frames.swaps[hidden->m_hWnd] > swapsCovered; })) << "uncovered, it paints";
    EXPECT_EQ(frames.shownAngle[hidden->m_hWnd], hidden->m_fAngleY) << "and shows the angle it turned to";
}
