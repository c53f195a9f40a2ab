#include "FrameCallbackPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

constexpr char pacerProperty[] = "frameCallbackPacer";

} // namespace

void FrameCallbackPacer::Pace(QWidget* topLevel)
{
    QWindow* window = topLevel ? topLevel->windowHandle() : nullptr;
    if (!window || topLevel->property(pacerProperty).toBool())
        return;
    topLevel->setProperty(pacerProperty, true);
    new FrameCallbackPacer(topLevel, window);
}

FrameCallbackPacer::FrameCallbackPacer(QWidget* topLevel, QWindow* window)
    : QObject(topLevel), m_topLevel(topLevel), m_window(window)
{
    topLevel->installEventFilter(this);
    window->installEventFilter(this);
}

bool FrameCallbackPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_topLevel && event->type() == QEvent::UpdateRequest) {
        // Qt's request to paint what was invalidated in the window.
        if (m_awaitingCallback) {
            m_paintHeld = true;
            return true;
        }
        m_awaitingCallback = true;
        m_window->requestUpdate();
        return false;
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // The compositor wants the next frame. The window's own handling would repaint all of
        // it; only what was invalidated is painted.
        ReleaseHeldPaint();
        return true;
    case QEvent::Expose:
        // Shown again, the window paints what it shows at once; a callback that never came is
        // not waited for any longer.
        if (m_window->isExposed())
            ReleaseHeldPaint();
        return false;
    default:
        return false;
    }
}

void FrameCallbackPacer::ReleaseHeldPaint()
{
    m_awaitingCallback = false;
    if (std::exchange(m_paintHeld, false))
        QCoreApplication::postEvent(m_topLevel, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}
