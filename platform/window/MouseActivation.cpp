#include "MouseActivation.h"

#include "Wnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void MouseActivation::Install()
{
    static MouseActivation* filter = nullptr;
    if (filter)
        return;
    filter = new MouseActivation;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

bool MouseActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    // A press that no widget accepts is offered again to each parent: activate once per press.
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->timestamp() == m_lastTimestamp && press->globalPosition() == m_lastPosition)
        return false;
    m_lastTimestamp = press->timestamp();
    m_lastPosition = press->globalPosition();
    for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
        if (CWnd* wnd = CWnd::FromHandle(widget)) {
            CWnd* topLevel = CWnd::FromHandle(widget->window());
            // Every button's press activates. The high word names the mouse message that the
            // press brings the window: only a left press becomes one (WndEventHook leaves the
            // other buttons' presses to Qt), so another button brings no more than the moves it
            // drags, and names WM_MOUSEMOVE.
            const UINT button = press->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_MOUSEMOVE;
            constexpr WORD HTCLIENT = 1;
            wnd->SendMessage(WM_MOUSEACTIVATE, WPARAM(topLevel), MAKELPARAM(HTCLIENT, WORD(button)));
            break;
        }
    }
    return false;
}
