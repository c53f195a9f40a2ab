#include "WndEventHook.h"

#include "Wnd.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWidget>
#include <cmath>

namespace {

UINT KeyFlags(const QMouseEvent& e)
{
    UINT flags = 0;
    if (e.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e.buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e.buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (e.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The local files among what is being dragged.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
    return paths;
}

LPARAM ClientPoint(const QMouseEvent& e)
{
    const QPointF p = e.position();
    return MAKELPARAM(WORD(std::lround(std::floor(p.x()))), WORD(std::lround(std::floor(p.y()))));
}

} // namespace

WndEventHook::WndEventHook(CWnd& wnd, QWidget* window, QWidget* client)
    : m_wnd(wnd), m_window(window), m_client(client)
{
}

bool WndEventHook::eventFilter(QObject* watched, QEvent* event)
{
    // The handlers may destroy the window and this hook with it: nothing is touched afterwards.
    if (watched == m_client && TranslateClientEvent(event))
        return true;
    if (watched == m_window && TranslateWindowEvent(event))
        return true;
    return false;
}

bool WndEventHook::TranslateClientEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size() * CWnd::ClientPixelRatio(m_client);
        const UINT type = m_window->isMaximized() ? SIZE_MAXIMIZED
                          : m_window->isMinimized() ? SIZE_MINIMIZED
                                                    : SIZE_RESTORED;
        m_wnd.DispatchEvent({WM_SIZE, type, MAKELPARAM(WORD(size.width()), WORD(size.height()))}, event,
                            m_client);
        return true;
    }
    case QEvent::Paint:
        m_wnd.DispatchEvent({WM_PAINT, 0, 0}, event, m_client);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        UINT message = WM_MOUSEMOVE;
        if (event->type() != QEvent::MouseMove) {
            if (mouse->button() != Qt::LeftButton)
                return false;
            message = event->type() == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        }
        // Mouse messages go to the window under the pointer: Qt's implicit grab would hand this
        // window the moves and the release that happen outside it.
        if (message != WM_LBUTTONDOWN && !m_client->rect().contains(mouse->position().toPoint()))
            return false;
        m_wnd.DispatchEvent({message, KeyFlags(*mouse), ClientPoint(*mouse)}, event, m_client);
        // The message went to the window under the pointer alone. Qt would offer an event that
        // its default handling ignored to each parent widget in turn, and the MDI window around
        // a view would look up its title bar's buttons under every move of a drag in the view.
        mouse->accept();
        return true;
    }
    default:
        return false;
    }
}

bool WndEventHook::TranslateWindowEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer: {
        const auto id = m_wnd.TimerIdentifier(static_cast<QTimerEvent*>(event)->timerId());
        if (!id)
            return false;
        m_wnd.DispatchEvent({WM_TIMER, *id, 0}, event, m_window);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!m_window->acceptDrops() || DroppedFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = DroppedFiles(drop->mimeData());
        if (!m_window->acceptDrops() || paths.isEmpty())
            return false;
        drop->acceptProposedAction();
        m_wnd.DispatchEvent({WM_DROPFILES, WPARAM(&paths), 0}, nullptr, m_window);
        return true;
    }
    case QEvent::Close:
        // Closing is the window's decision (WM_CLOSE); Qt must not close the widget by itself.
        event->ignore();
        m_wnd.DispatchEvent({WM_CLOSE, 0, 0}, nullptr, m_window);
        return true;
    default:
        return false;
    }
}
