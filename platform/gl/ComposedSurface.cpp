#include "ComposedSurface.h"

#include "ComposedFrameTurns.h"
#include "FrameCallbackPacer.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <utility>

#include <GL/gl.h>

namespace {

constexpr char surfaceProperty[] = "composedSurface";

} // namespace

ComposedSurface::ComposedSurface(QWidget* widget, EGLDisplay display) : m_widget(widget), m_display(display)
{
    // Every pixel of the widget is the frame's: Qt need not paint what lies beneath it.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setProperty(surfaceProperty, QVariant::fromValue(quintptr(this)));
    // Installed after the window's own event hook, so that it sees the paints first.
    widget->installEventFilter(this);
    // Nothing stays current on the buffer of a widget that has gone.
    connect(widget, &QObject::destroyed, this, [this] { ReleaseBuffer(); });
}

ComposedSurface::~ComposedSurface()
{
    ComposedFrameTurns::Instance().Forget(this);
    ReleaseBuffer();
    if (m_widget && Of(m_widget) == this)
        m_widget->setProperty(surfaceProperty, QVariant());
}

ComposedSurface* ComposedSurface::Of(const QWidget* widget)
{
    return widget ? reinterpret_cast<ComposedSurface*>(widget->property(surfaceProperty).value<quintptr>()) : nullptr;
}

QSize ComposedSurface::DeviceSize() const
{
    return (m_widget->size() * m_widget->devicePixelRatioF()).expandedTo(QSize(1, 1));
}

EGLSurface ComposedSurface::Buffer(EGLConfig config)
{
    if (!m_widget)
        return EGL_NO_SURFACE;
    const QSize size = DeviceSize();
    if (m_buffer != EGL_NO_SURFACE && size == m_bufferSize && config == m_bufferConfig)
        return m_buffer;
    const EGLint attributes[] = {EGL_WIDTH, size.width(), EGL_HEIGHT, size.height(), EGL_NONE};
    const EGLSurface buffer = eglCreatePbufferSurface(m_display, config, attributes);
    if (buffer == EGL_NO_SURFACE)
        return EGL_NO_SURFACE;
    // A context current on the old buffer moves to the new one before the old one goes.
    const EGLContext current = eglGetCurrentContext();
    if (m_buffer != EGL_NO_SURFACE && eglGetCurrentSurface(EGL_DRAW) == m_buffer)
        eglMakeCurrent(m_display, buffer, buffer, current);
    ReleaseBuffer();
    m_buffer = buffer;
    m_bufferConfig = config;
    m_bufferSize = size;
    return m_buffer;
}

void ComposedSurface::ReleaseBuffer()
{
    if (m_buffer == EGL_NO_SURFACE)
        return;
    if (eglGetCurrentSurface(EGL_DRAW) == m_buffer)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(m_display, m_buffer);
    m_buffer = EGL_NO_SURFACE;
}

bool ComposedSurface::Present()
{
    if (!m_widget || m_buffer == EGL_NO_SURFACE || eglGetCurrentSurface(EGL_DRAW) != m_buffer)
        return false;
    QImage frame(m_bufferSize, QImage::Format_RGB32);
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(GLenum(drawBuffer));
    // Rows of 32-bit pixels need no padding; blue, green, red, alpha in memory is Qt's RGB32.
    glReadPixels(0, 0, frame.width(), frame.height(), GL_BGRA, GL_UNSIGNED_BYTE, frame.bits());
    glReadBuffer(GLenum(readBuffer));
    // OpenGL's rows run from the bottom up.
    m_frame = std::move(frame).mirrored();
    m_frame.setDevicePixelRatio(m_widget->devicePixelRatioF());
    if (m_widget->testAttribute(Qt::WA_WState_InPaintEvent)) {
        PaintFrame();
    } else {
        m_frameUnshown = true;
        m_widget->update();
    }
    return true;
}

void ComposedSurface::PaintFrame()
{
    QPainter painter(m_widget);
    const QRectF shown(QPointF(), m_frame.deviceIndependentSize());
    if (!shown.contains(QRectF(m_widget->rect())))
        painter.fillRect(m_widget->rect(), Qt::black);
    if (!m_frame.isNull())
        painter.drawImage(QPointF(), m_frame);
}

bool ComposedSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget || event->type() != QEvent::Paint)
        return false;
    FrameCallbackPacer::Pace(m_widget->window());
    const bool sized = m_frame.size() == DeviceSize();
    if (std::exchange(m_frameUnshown, false) && sized) {
        PaintFrame();
        return true;
    }
    if (ComposedFrameTurns::Instance().TakeTurn(this)) {
        // The view draws and presents its frame; until it has one, it is black.
        if (m_frame.isNull())
            PaintFrame();
        return false;
    }
    PaintFrame();
    return true;
}
