/*
 * Forwards range and position to the QSlider behind the window; without a window, or with another
 * kind of widget, setters do nothing and GetPos returns 0.
 */
#include "SliderCtrl.h"

#include <QSlider>

namespace {

QSlider* Slider(HWND hWnd)
{
    return qobject_cast<QSlider*>(hWnd);
}

} // namespace

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    QSlider* slider = Slider(m_hWnd);
    if (!slider)
        return;
    slider->setMinimum(nMin);
    slider->setMaximum(nMax);
    if (bRedraw)
        slider->update();
}

void CSliderCtrl::SetPos(int nPos)
{
    // Qt limits the value to the current range, so the range has to be set first.
    if (QSlider* slider = Slider(m_hWnd))
        slider->setValue(nPos);
}

int CSliderCtrl::GetPos() const
{
    const QSlider* slider = Slider(m_hWnd);
    return slider ? slider->sliderPosition() : 0;
}
