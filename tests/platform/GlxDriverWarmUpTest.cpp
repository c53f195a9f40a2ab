// A program of its own: the binding takes its connection once per process, and here no test
// before has made it take one.
#include "GlView.h"

#include "platform/gl/GlBinding.h"
#include "platform/gl/GlxConnection.h"
#include "platform/gl/GlxDriverWarmUp.h"

#include <QColor>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <GL/gl.h>
#include <GL/glx.h>

#include <dlfcn.h>

// A listing of framebuffer configurations on another thread than the application's takes long,
// as loading a driver does; when it has ended, its connection is noted.
std::atomic<Display*> listedOffTheMainThread = nullptr;

extern "C" GLXFBConfig* glXGetFBConfigs(Display* display, int screen, int* count)
{
    using List = GLXFBConfig* (*)(Display*, int, int*);
    static const auto real = reinterpret_cast<List>(dlsym(RTLD_NEXT, "glXGetFBConfigs"));
    if (QThread::currentThread() == qGuiApp->thread())
        return real(display, screen, count);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    GLXFBConfig* configs = real(display, screen, count);
    listedOffTheMainThread = display;
    return configs;
}

namespace {

constexpr PIXELFORMATDESCRIPTOR request = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

} // namespace

TEST(GlxDriverWarmUp, TheFirstViewWaitsForTheWarmUpAndDrawsOnItsConnection)
{
    const GlxDriverWarmUp warmUp;
    QWidget frame;
    frame.resize(64, 64);
    auto* view = new GlView(&frame);
    view->resize(64, 64);
    HDC dc = GetDC(view);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(listedOffTheMainThread.load(), nullptr) << "the binding spoke GLX while the driver was loading";
    EXPECT_EQ(GlxConnection::Get(), listedOffTheMainThread.load());
    EXPECT_NE(GlxConnection::Get(), GlxConnection::QtDisplay());

    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte rgba[4] = {};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(QColor(rgba[0], rgba[1], rgba[2]), QColor(Qt::green));
    EXPECT_TRUE(SwapBuffers(dc));
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(view, dc);
}
