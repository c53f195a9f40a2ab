#include "ScrollNotifier.h"

#include "AfxMsg.h"
#include "Wnd.h"

#include <QAbstractSlider>
#include <QKeyEvent>
#include <algorithm>

ScrollNotifier::ScrollNotifier(QAbstractSlider* slider, CWnd* owner, bool ownScrollBar)
    : QObject(slider), m_slider(slider), m_owner(owner), m_ownScrollBar(ownScrollBar)
{
    connect(slider, &QAbstractSlider::actionTriggered, this, &ScrollNotifier::OnAction);
    connect(slider, &QAbstractSlider::sliderReleased, this, [this] {
        Notify(TB_THUMBPOSITION);
        Notify(TB_ENDTRACK);
    });
    slider->installEventFilter(this);
}

void ScrollNotifier::OnAction(int action)
{
    // The slider position has moved already; the value follows once the action returns.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        Notify(TB_LINEDOWN);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        Notify(TB_LINEUP);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        Notify(TB_PAGEDOWN);
        break;
    case QAbstractSlider::SliderPageStepSub:
        Notify(TB_PAGEUP);
        break;
    case QAbstractSlider::SliderToMinimum:
        Notify(TB_TOP);
        break;
    case QAbstractSlider::SliderToMaximum:
        Notify(TB_BOTTOM);
        break;
    case QAbstractSlider::SliderMove:
        // A drag of the thumb, or the wheel, which steps by lines.
        if (m_slider->isSliderDown())
            Notify(TB_THUMBTRACK);
        else
            Notify(m_slider->sliderPosition() > m_slider->value() ? TB_LINEDOWN : TB_LINEUP);
        break;
    default:
        break;
    }
}

bool ScrollNotifier::eventFilter(QObject*, QEvent* event)
{
    // A trackbar takes the wheel only while it has the focus; otherwise the wheel goes on to the
    // window beneath, which scrolls.
    if (event->type() == QEvent::Wheel && !m_ownScrollBar && !m_slider->hasFocus()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && m_slider->isEnabled())
        return TranslateKey(static_cast<QKeyEvent*>(event)->key());
    // A key that moved the thumb ends its move when it is let go.
    if (event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    static const int moving[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                 Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (!key->isAutoRepeat() && std::ranges::find(moving, key->key()) != std::end(moving))
        Notify(TB_ENDTRACK);
    return false;
}

bool ScrollNotifier::TranslateKey(int key)
{
    // On a trackbar, Up and Page Up move towards the minimum as Left does, Down and Page Down
    // towards the maximum; Qt's horizontal slider has them the other way round.
    switch (key) {
    case Qt::Key_Up:
        m_slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        m_slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        m_slider->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        m_slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    default:
        return false;
    }
}

void ScrollNotifier::Notify(UINT code)
{
    if (!m_owner->m_hWnd)
        return;
    const CWnd* sender = m_ownScrollBar ? nullptr : CWnd::FromHandle(m_slider);
    const WORD position = WORD(m_slider->sliderPosition());
    m_owner->SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(code), position), LPARAM(sender));
}
