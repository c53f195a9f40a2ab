/*
 * Draws the reference scene into a Qt window, on exposure and at every timer tick, and counts
 * ticks and frames. Draw sets up what it needs on first use: the context, then the GL state, then
 * the viewport size.
 */
#include "EglSceneWindow.h"

#include "ReferenceScene.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace {

// 8 bits a channel, depth and stencil as the program's views choose, and no wait for the
// compositor at the swap.
QSurfaceFormat SceneFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(0);
    return format;
}

} // namespace

EglSceneWindow::EglSceneWindow()
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(SceneFormat());
}

EglSceneWindow::~EglSceneWindow()
{
    // Releases the context from this thread before the member's destructor deletes it.
    if (m_context)
        m_context->doneCurrent();
}

void EglSceneWindow::StartRotation()
{
    startTimer(10, Qt::PreciseTimer);
}

void EglSceneWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        Draw();
}

void EglSceneWindow::timerEvent(QTimerEvent*)
{
    ++m_ticks;
    m_angleY += 5.0f;
    // Keeps the angle above 0 and up to 360: 360 itself stays, and the next tick turns 365 into 5.
    if (m_angleY > 360.0f)
        m_angleY -= 360.0f;
    Draw();
}

void EglSceneWindow::Draw()
{
    if (!m_context) {
        m_context = std::make_unique<QOpenGLContext>();
        m_context->setFormat(format());
        if (!m_context->create())
            return;
    }
    if (!m_context->makeCurrent(this))
        return;
    // GL state belongs to the context, so it is set once, and only after the context has become
    // current.
    if (!m_initialised) {
        ReferenceScene::InitState();
        m_initialised = true;
    }
    // GL needs device pixels: 400 x 300 at a ratio of 2 gives 800 x 600. The stored size starts
    // out invalid, so the first draw sets the viewport too.
    const QSize size = this->size() * devicePixelRatio();
    if (size != m_drawnSize) {
        ReferenceScene::Resize(size.width(), size.height());
        m_drawnSize = size;
    }
    ReferenceScene::Draw(m_angleY);
    m_context->swapBuffers(this);
    ++m_frames;
}
