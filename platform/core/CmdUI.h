#pragma once

#include "AfxTypes.h"

class CCmdTarget;

// The state of one user-interface item (menu item, toolbar button, status pane) as its command's
// update rule sets it.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);

    // Asks the route behind pTarget for the item's update rule; an item whose command has neither
    // a rule nor a handler on the route is disabled when bDisableIfNoHandler is set.
    void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    bool IsEnabled() const { return m_bEnabled; }

    const UINT m_nID;

private:
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
};
