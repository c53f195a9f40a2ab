#pragma once

#include "CmdUI.h"

class CStatusBar;

// The update state of a status bar pane: a disabled pane shows no text.
class StatusCmdUI : public CCmdUI {
public:
    StatusCmdUI(UINT nID, CStatusBar& bar, int index);

    void Enable(BOOL bOn = TRUE) override;

private:
    CStatusBar& m_bar;
    int m_index;
};
