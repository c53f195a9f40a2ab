#pragma once

#include <QWidget>

#include <functional>

// Xlib and GLX types, declared here: their headers' macros clash with Qt's.
struct _XDisplay;
struct __GLXcontextRec;

// The start-up, memory, idle, load and drag reference: a plain native Qt window drawing the view's
// scene with a GLX context of its own, on the window's visual, as a document view does, without
// the framework around it. Optionally turned by a 10 ms timer, 5 degrees a tick; a drag with the
// left button turns it a third of a degree a pixel across, as a view.
class GlxSceneWindow : public QWidget {
public:
    GlxSceneWindow();
    ~GlxSceneWindow() override;

    void StartRotation();
    int Frames() const { return m_frames; }
    int Ticks() const { return m_ticks; }
    float Angle() const { return m_angleY; }
    // Called on the return of every buffer swap.
    void OnSwapped(std::function<void()> swapped) { m_swapped = std::move(swapped); }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool MakeCurrent();

    _XDisplay* m_display = nullptr;
    __GLXcontextRec* m_context = nullptr;
    bool m_contextFailed = false;
    float m_angleY = 0.0f;
    int m_frames = 0;
    int m_ticks = 0;
    int m_dragX = 0;
    std::function<void()> m_swapped;
};
