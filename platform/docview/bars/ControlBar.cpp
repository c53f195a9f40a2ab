/*
 * Holds the style and docking edges of a bar; here a request to dock changes nothing.
 */
#include "ControlBar.h"

#include "AfxRes.h"

#include <QWidget>

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle;
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

bool CControlBar::IsVisible() const
{
    return m_hWnd && !m_hWnd->isHidden();
}

void CControlBar::DockInFrame(DWORD) {}
