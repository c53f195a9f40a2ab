/*
 * Passes a command's enabled state and text on to one status bar pane, chosen by its index.
 */
#include "StatusCmdUI.h"

#include "StatusBar.h"

StatusCmdUI::StatusCmdUI(UINT nID, CStatusBar& bar, int nIndex) : CCmdUI(nID), m_bar(bar), m_nIndex(nIndex) {}

void StatusCmdUI::Enable(BOOL bOn)
{
    CCmdUI::Enable(bOn);
    m_bar.EnablePane(m_nIndex, bOn);
}

void StatusCmdUI::SetText(LPCTSTR lpszText)
{
    m_bar.SetPaneText(m_nIndex, QString::fromUtf8(lpszText));
}
