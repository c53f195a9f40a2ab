#pragma once

#include "GlBinding.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <EGL/egl.h>

// The drawing surface of a view whose frames Qt composes into its window: an EGL pbuffer of the
// widget's size in device pixels, made anew when that size changes, and the last frame read
// back from it, which the widget paints. The buffer is the surface's own, not a window's of
// Qt's: it lives from the first need to the surface's end, whatever Qt does with the window's
// own surfaces as the widget hides and shows.
//
// The widget's paints come here first: one that takes its turn (ComposedFrameTurns) goes on to
// the view, which draws and swaps within it (Present); one that waits shows the last frame and
// the view paints again later. Every paint of the top-level window waits for the compositor to
// want a frame (FrameCallbackPacer).
class ComposedSurface : public QObject, public WindowSurface {
public:
    ComposedSurface(QWidget* widget, EGLDisplay display);
    ~ComposedSurface() override;
    ComposedSurface(const ComposedSurface&) = delete;
    ComposedSurface& operator=(const ComposedSurface&) = delete;

    // The surface that the binding last made for the widget; null for a widget without one.
    static ComposedSurface* Of(const QWidget* widget);

    // Null once the widget has gone.
    QWidget* Widget() const { return m_widget; }
    // The buffer in `config` at the widget's size; none once the widget has gone or when EGL
    // cannot make one.
    EGLSurface Buffer(EGLConfig config);
    // Reads back the frame drawn into the buffer, which must be current, and shows it: at once
    // while the widget paints, or else at its next paint.
    bool Present();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize DeviceSize() const;
    void ReleaseBuffer();
    // Paints the last frame, black where it does not reach (a widget that has not drawn yet).
    void PaintFrame();

    QPointer<QWidget> m_widget;
    EGLDisplay m_display;
    EGLSurface m_buffer = EGL_NO_SURFACE;
    EGLConfig m_bufferConfig = nullptr;
    QSize m_bufferSize;
    QImage m_frame;
    // A frame presented outside a paint, which the next paint shows.
    bool m_frameUnshown = false;
};
