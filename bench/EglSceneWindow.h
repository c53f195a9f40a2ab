#pragma once

#include <QWindow>

#include <memory>

class QOpenGLContext;

// The Wayland reference: a plain Qt window drawing the view's scene with an OpenGL context of
// its own through Qt's EGL (QOpenGLContext on the window's surface), swap interval 0 as the
// program's, without the framework around it. Optionally turned by a 10 ms timer, 5 degrees a
// tick, drawing a frame at every tick.
class EglSceneWindow : public QWindow {
public:
    EglSceneWindow();
    ~EglSceneWindow() override;

    void StartRotation();
    long Frames() const { return m_frames; }
    long Ticks() const { return m_ticks; }

protected:
    void exposeEvent(QExposeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Draw();

    std::unique_ptr<QOpenGLContext> m_context;
    bool m_initialised = false;
    QSize m_drawnSize;
    float m_angleY = 0.0f;
    long m_frames = 0;
    long m_ticks = 0;
};
