#pragma once

#include "Wnd.h"

class CFrameWnd;

// A bar along an edge of a frame (toolbar, status bar). Its style carries the edge it is aligned
// to, the edges it may dock on and its behaviour flags (CBRS_*).
class CControlBar : public CWnd {
public:
    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle);
    // The edges the bar may be docked on (CBRS_ALIGN_*); docking lets it float as well.
    virtual void EnableDocking(DWORD dwDockStyle);
    // Whether the bar is shown, whatever its frame is.
    bool IsVisible() const;
    // Puts the bar on the edge its alignment names, if both it and the frame may dock there.
    virtual void DockInFrame(DWORD dwFrameDockStyle);

    // Brings the bar's items up to date from the update rules along pTarget's route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

protected:
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
};
