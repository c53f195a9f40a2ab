/*
 * Runs a command's update rule on an item and, if the rule never calls Enable, can fall back on
 * whether a handler exists.
 */
#include "CmdUI.h"

#include "CmdTarget.h"

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int) {}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    m_bEnableChanged = false;
    pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // Enable(FALSE) sets the flag too, so a rule that disables the item is not overridden.
    if (!m_bEnableChanged && bDisableIfNoHandler) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &info));
    }
}
