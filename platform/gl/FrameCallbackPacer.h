#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Paces the paints of a top-level window whose views Qt composes by the compositor's frame
// callbacks: a paint that Qt asks for while the window's last frame is still waiting for the
// compositor's callback is held until the callback comes. So the window draws as often as the
// compositor shows frames, and not at all while it shows none (a minimised window), whatever
// its views' timers invalidate meanwhile; what they invalidated is painted, as it is then, with
// the next callback. Qt delivers a window's update request (QWindow::requestUpdate) with the
// frame callback of the frame it last committed.
class FrameCallbackPacer : public QObject {
public:
    // Paces the top-level widget's window from now on; once its window exists, once per widget.
    static void Pace(QWidget* topLevel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameCallbackPacer(QWidget* topLevel, QWindow* window);

    void ReleaseHeldPaint();

    QPointer<QWidget> m_topLevel;
    QPointer<QWindow> m_window;
    // The window's last paint asked for the compositor's callback, which has not come yet.
    bool m_awaitingCallback = false;
    // A paint came meanwhile.
    bool m_paintHeld = false;
};
