#pragma once

#include "FrameWnd.h"

class CMDIChildWnd;
class FrameMenus;
class QMdiArea;
class QMenu;
class QMdiSubWindow;

// The main window of a multiple-document program: menus and accelerators, and a client area
// (QMdiArea) that holds the document windows.
class CMDIFrameWnd : public CFrameWnd {
public:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                   CCreateContext* pContext) override;

    CMDIChildWnd* MDIGetActive() const;
    void MDIActivate(CWnd* pWndActivate);
    std::vector<CMDIChildWnd*> DocumentWindows() const;
    QMdiArea* MDIClient() const { return m_pMdiArea; }
    FrameMenus* Menus() const { return m_pMenus; }

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Shows the menu of the active document window, or the frame's own when none is open.
    void OnUpdateFrameMenu();
    BOOL OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnDestroy();
    void OnWindowNew();
    // Runs the update rules of a menu's items as it opens.
    void UpdateMenu(QMenu* menu);

private:
    void OnSubWindowActivated(QMdiSubWindow* subWindow);

    QMdiArea* m_pMdiArea = nullptr;
    FrameMenus* m_pMenus = nullptr;
};
