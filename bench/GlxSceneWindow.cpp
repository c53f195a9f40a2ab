/*
 * Draws the reference scene into a native X11 window through GLX. Painting and resizing both go
 * through MakeCurrent, which creates the context on first use, so whichever event comes first sets
 * up the GL state. Timer ticks and left-button drags only change the shared angle and call
 * update(); the next paint event draws the result. Where Qt offers no X11 interface the display
 * stays null, and painting and resizing do nothing.
 */
#include "GlxSceneWindow.h"

#include "ReferenceScene.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <memory>
#include <span>

#include <GL/glx.h>

namespace {

// The first double-buffered RGBA window configuration of the window's own visual.
GLXFBConfig ConfigOf(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const VisualID visual = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    const std::unique_ptr<GLXFBConfig, decltype(&XFree)> configs(
        glXGetFBConfigs(display, XScreenNumberOfScreen(attributes.screen), &count), &XFree);
    // A null list gives an empty span, so the function falls through to its null return.
    for (GLXFBConfig config : std::span(configs.get(), configs ? count : 0)) {
        const auto value = [&](int attribute) {
            int result = 0;
            glXGetFBConfigAttrib(display, config, attribute, &result);
            return result;
        };
        if (VisualID(value(GLX_VISUAL_ID)) == visual && value(GLX_DOUBLEBUFFER)
            && (value(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) && (value(GLX_RENDER_TYPE) & GLX_RGBA_BIT))
            return config;
    }
    return nullptr;
}

} // namespace

GlxSceneWindow::GlxSceneWindow()
{
    setAttribute(Qt::WA_NativeWindow);
    // Together with the null paintEngine(), this keeps Qt from painting over what the buffer swap
    // shows.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // As a view, which follows the mouse with no button held: Qt drops such moves otherwise.
    setMouseTracking(true);
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        m_display = x11->display();
}

GlxSceneWindow::~GlxSceneWindow()
{
    if (!m_context)
        return;
    // GLX puts off destroying a context that is still current, so it is released first.
    if (glXGetCurrentContext() == m_context)
        glXMakeCurrent(m_display, None, nullptr);
    glXDestroyContext(m_display, m_context);
}

void GlxSceneWindow::StartRotation()
{
    startTimer(10, Qt::PreciseTimer);
}

bool GlxSceneWindow::MakeCurrent()
{
    if (!m_display || m_contextFailed)
        return false;
    if (!m_context) {
        const GLXFBConfig config = ConfigOf(m_display, winId());
        m_context = config ? glXCreateNewContext(m_display, config, GLX_RGBA_TYPE, nullptr, True) : nullptr;
        // A failure is remembered, so later paints return at once instead of trying again.
        m_contextFailed = !m_context || !glXMakeCurrent(m_display, winId(), m_context);
        if (!m_contextFailed)
            ReferenceScene::InitState();
        return !m_contextFailed;
    }
    // The switch is skipped when this window's context is already current on the thread.
    return glXGetCurrentContext() == m_context || glXMakeCurrent(m_display, winId(), m_context);
}

void GlxSceneWindow::paintEvent(QPaintEvent*)
{
    if (!MakeCurrent())
        return;
    ReferenceScene::Draw(m_angleY);
    glXSwapBuffers(m_display, winId());
    ++m_frames;
    if (m_swapped)
        m_swapped();
}

void GlxSceneWindow::resizeEvent(QResizeEvent*)
{
    if (MakeCurrent())
        ReferenceScene::Resize(width(), height());
}

void GlxSceneWindow::timerEvent(QTimerEvent*)
{
    ++m_ticks;
    m_angleY += 5.0f;
    update();
}

void GlxSceneWindow::mousePressEvent(QMouseEvent* event)
{
    m_dragX = int(event->position().x());
}

void GlxSceneWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = int(event->position().x());
    // Divided as a float, so a one-pixel move still counts: 30 pixels across turn the scene 10
    // degrees.
    m_angleY += float(x - m_dragX) / 3.0f;
    m_dragX = x;
    update();
}
