#pragma once

#include "Wnd.h"

// A trackbar control (QSlider). Positions set here notify nothing; the user's moves reach the
// parent as WM_HSCROLL.
class CSliderCtrl : public CWnd {
public:
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetPos(int nPos);
    // The thumb's position, also while an action that moved it is being notified.
    int GetPos() const;
};
