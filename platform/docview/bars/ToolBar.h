#pragma once

#include "AfxRes.h"
#include "ControlBar.h"

#include <QString>
#include <vector>

class QAction;
class QToolBar;

// A toolbar (QToolBar) in a main window: buttons made from a toolbar resource, each carrying a
// command to the frame, with its tooltip and its fly-by prompt.
class CToolBar : public CControlBar {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // The buttons and separators of toolbar resource nIDResource with the images of its bitmap.
    BOOL LoadToolBar(UINT nIDResource);

    void SetBarStyle(DWORD dwStyle) override;
    void EnableDocking(DWORD dwDockStyle) override;
    void DockInFrame(DWORD dwFrameDockStyle) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    QToolBar* ToolBar() const;
    // The action of the button that carries command nID, or null.
    QAction* ButtonAction(UINT nID) const;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs) override;

private:
    struct Button {
        UINT id;
        QAction* action;
        QString toolTip;
    };

    void ApplyToolTips();
    void OnStatusTip(const QString& tip);

    std::vector<Button> m_buttons;
};
