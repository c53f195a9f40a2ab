#include "ProgramPixelRequest.h"

#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"

#include "platform/gl/EglBinding.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <thread>

#include <EGL/egl.h>
#include <GL/gl.h>

namespace {

// A widget that clears its surface to a grey level in each paint, as a view draws.
class ClearingView : public QWidget {
public:
    using QWidget::QWidget;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    GLfloat grey = 0.0f;
    int frames = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!wglMakeCurrent(dc, context))
            return;
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (SwapBuffers(dc))
            ++frames;
    }
};

// The EGL binding in place of the platform's, so that it is tried on X11 as well.
class EglBindingTest : public testing::Test {
protected:
    void SetUp() override { m_previous = GlBinding::Install(&m_binding); }

    void TearDown() override
    {
        wglMakeCurrent(nullptr, nullptr);
        if (m_view) {
            wglDeleteContext(m_view->context);
            ReleaseDC(m_view, m_view->dc);
        }
        m_frame.reset();
        GlBinding::Install(m_previous);
    }

    // A view with a surface and a context in the format the program chooses, inside a shown
    // top-level window.
    ClearingView* OpenView()
    {
        m_frame = std::make_unique<QWidget>();
        m_frame->resize(200, 160);
        m_view = new ClearingView(m_frame.get());
        m_view->setGeometry(20, 10, 120, 90);
        m_view->dc = GetDC(m_view);
        EXPECT_NE(m_view->dc, nullptr);
        EXPECT_TRUE(SetPixelFormat(m_view->dc, ChoosePixelFormat(m_view->dc, &programRequest), &programRequest));
        m_view->context = wglCreateContext(m_view->dc);
        EXPECT_NE(m_view->context, nullptr);
        m_frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        return m_view;
    }

    // Paints the view at the grey level and returns what shows of it.
    QImage Shown(GLfloat grey)
    {
        const int frames = m_view->frames;
        m_view->grey = grey;
        m_view->update();
        if (!EventLoopWait::Until([&] { return m_view->frames > frames; }))
            return {};
        if (ComposedScreen::IsWayland())
            return ComposedScreen::Grab(m_view);
        EventLoopWait::UntilSettled();
        const QPoint origin = m_view->mapTo(m_frame.get(), QPoint());
        return m_frame->screen()
            ->grabWindow(m_frame->winId(), origin.x(), origin.y(), m_view->width(), m_view->height())
            .toImage();
    }

    EglBinding m_binding;
    GlBinding* m_previous = nullptr;
    std::unique_ptr<QWidget> m_frame;
    QPointer<ClearingView> m_view;
};

} // namespace

TEST_F(EglBindingTest, OffersEightBitChannelsOnlyAndNoAccumulationBuffer)
{
    ClearingView* view = OpenView();
    const int count = DescribePixelFormat(view->dc, 1, 0, nullptr);
    ASSERT_GT(count, 0);
    for (int format = 1; format <= count; ++format) {
        PIXELFORMATDESCRIPTOR described{};
        ASSERT_EQ(DescribePixelFormat(view->dc, format, sizeof described, &described), count);
        EXPECT_EQ(described.dwFlags, DWORD(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER)) << format;
        EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
        using Channels = std::array<BYTE, 4>;
        EXPECT_EQ((Channels{described.cRedBits, described.cGreenBits, described.cBlueBits, described.cColorBits}),
                  (Channels{8, 8, 8, 24}))
            << format;
        EXPECT_EQ((Channels{described.cRedShift, described.cGreenShift, described.cBlueShift, 0}),
                  (Channels{16, 8, 0, 0}));
        EXPECT_TRUE(described.cAlphaBits == 0 || (described.cAlphaBits == 8 && described.cAlphaShift == 24));
        EXPECT_EQ(described.cAccumBits, 0) << "EGL has no accumulation buffer";
    }
    PIXELFORMATDESCRIPTOR outOfRange{};
    EXPECT_EQ(DescribePixelFormat(view->dc, count + 1, sizeof outOfRange, &outOfRange), 0);

    // The request for 64 accumulation bits is met as far as the rest allows.
    const int chosen = ChoosePixelFormat(view->dc, &programRequest);
    PIXELFORMATDESCRIPTOR described{};
    ASSERT_EQ(DescribePixelFormat(view->dc, chosen, sizeof described, &described), count);
    EXPECT_GE(described.cDepthBits, 24);
    EXPECT_EQ(described.cStencilBits, 8);
    EXPECT_EQ(described.cAlphaBits, 0) << "no alpha was asked for";
}

// EGL binds its client API per thread, OpenGL ES unless told otherwise: the program opens the
// display on a warm-up thread and makes its contexts on the main one.
TEST_F(EglBindingTest, ContextsAreDesktopOpenGlOnEveryThread)
{
    ClearingView* view = OpenView();
    EGLint clientType = 0;
    // A surface is current on one thread at a time.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    std::thread([&] {
        const HGLRC context = wglCreateContext(view->dc);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(wglMakeCurrent(view->dc, context));
        eglQueryContext(eglGetCurrentDisplay(), eglGetCurrentContext(), EGL_CONTEXT_CLIENT_TYPE, &clientType);
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
        EXPECT_TRUE(wglDeleteContext(context));
    }).join();
    EXPECT_EQ(clientType, EGL_OPENGL_API);
}

TEST_F(EglBindingTest, WhatShowsIsWhatWasDrawnToTheLastBit)
{
    ClearingView* view = OpenView();
    // 10 bits a channel would read 0.1 back as 25: only 8 bits round it to 26.
    for (const GLfloat grey : {0.1f, 0.5f, 3.0f / 255.0f, 1.0f}) {
        const QImage shown = Shown(grey);
        ASSERT_FALSE(shown.isNull()) << grey;
        const int expected = int(std::lround(grey * 255.0f));
        EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, QRgb(expected * 0x010101)) << grey;
        EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1) & 0xFFFFFF, QRgb(expected * 0x010101)) << grey;
    }
    EXPECT_EQ(Shown(0.1f).size(), view->size() * view->devicePixelRatioF()) << "in device pixels";
}

TEST_F(EglBindingTest, TheSurfaceSurvivesHideAndShowAndFollowsTheSize)
{
    ClearingView* view = OpenView();
    ASSERT_FALSE(Shown(0.25f).isNull());
    const EGLSurface before = eglGetCurrentSurface(EGL_DRAW);
    m_frame->hide();
    EventLoopWait::UntilSettled();
    // Qt has let go of the window's own surfaces; the view's buffer is its own.
    ASSERT_TRUE(wglMakeCurrent(view->dc, view->context));
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), before);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    const QImage shownAgain = Shown(0.75f);
    ASSERT_FALSE(shownAgain.isNull());
    EXPECT_EQ(shownAgain.pixel(5, 5) & 0xFFFFFF, QRgb(191 * 0x010101));

    view->resize(60, 40);
    ASSERT_TRUE(wglMakeCurrent(view->dc, view->context));
    EGLint width = 0;
    EGLint height = 0;
    eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_WIDTH, &width);
    eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_HEIGHT, &height);
    EXPECT_EQ(QSize(width, height), view->size() * view->devicePixelRatioF());
}

TEST_F(EglBindingTest, NothingIsCurrentOnTheSurfaceOfAWidgetThatHasGone)
{
    ClearingView* view = OpenView();
    ASSERT_FALSE(Shown(0.5f).isNull());
    const HDC dc = view->dc;
    const HGLRC context = view->context;
    m_view = nullptr;
    delete view;
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the buffer went with its widget, and the context with it";
    EXPECT_FALSE(wglMakeCurrent(dc, context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(SwapBuffers(dc));
    EXPECT_TRUE(wglDeleteContext(context));
    ReleaseDC(nullptr, dc);
}
