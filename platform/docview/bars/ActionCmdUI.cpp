/*
 * Passes what a command's update rule decides on to its QAction, which must outlive this object.
 */
#include "ActionCmdUI.h"

#include <QAction>

ActionCmdUI::ActionCmdUI(UINT nID, QAction* action) : CCmdUI(nID), m_action(action) {}

void ActionCmdUI::Enable(BOOL bOn)
{
    CCmdUI::Enable(bOn);
    m_action->setEnabled(bOn);
}

void ActionCmdUI::SetCheck(int nCheck)
{
    m_action->setCheckable(true);
    m_action->setChecked(nCheck != 0);
}
