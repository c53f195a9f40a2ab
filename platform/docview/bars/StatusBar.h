#pragma once

#include "AfxRes.h"
#include "ControlBar.h"

#include <QString>
#include <vector>

class QLabel;
class QStatusBar;

// A status bar (QStatusBar) with a sizing grip and a row of panes: the message pane, which takes
// the width the others leave, and indicator panes as wide as their text, which show the text
// only while their update rule enables them.
class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per entry: 0 makes the message pane, any other number a pane showing that string.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return int(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    BOOL SetPaneText(int nIndex, const QString& text);
    // What the pane shows: empty for a disabled indicator.
    QString GetPaneText(int nIndex) const;
    void EnablePane(int nIndex, bool bEnable);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    QStatusBar* StatusBar() const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs) override;

private:
    struct Pane {
        UINT id;
        QLabel* label;
        QString text;
        bool enabled;
    };

    void ShowPane(const Pane& pane);

    std::vector<Pane> m_panes;
};
