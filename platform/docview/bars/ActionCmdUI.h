#pragma once

#include "CmdUI.h"

class QAction;

// The update state of a command's action: enabling and check mark apply to every menu item and
// button that shows the action.
class ActionCmdUI : public CCmdUI {
public:
    ActionCmdUI(UINT nID, QAction* action);

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;

private:
    QAction* m_action;
};
