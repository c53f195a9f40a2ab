/*
 * Passes each enable or disable of a command update on to one pane of the status bar.
 */
#include "StatusCmdUI.h"

#include "StatusBar.h"

StatusCmdUI::StatusCmdUI(UINT nID, CStatusBar& bar, int index) : CCmdUI(nID), m_bar(bar), m_index(index) {}

void StatusCmdUI::Enable(BOOL bOn)
{
    CCmdUI::Enable(bOn);
    m_bar.EnablePane(m_index, bOn);
}
