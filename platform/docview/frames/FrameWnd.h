#pragma once

#include "AfxRes.h"
#include "Wnd.h"

#include <vector>

class CControlBar;
class CDocument;
class CStatusBar;
class CView;

// A frame: a window that holds views, keeps the active one and routes commands.
class CFrameWnd : public FrameworkClass<CFrameWnd, CWnd, "CFrameWnd"> {
public:
    static std::vector<MessageMapEntry> MessageEntries();

    // Creates the frame from resource nIDResource: its title, icon and, for a main window, its
    // menus and accelerators.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                           CCreateContext* pContext);

    CFrameWnd* AsFrameWnd() override { return this; }

    CView* GetActiveView() const { return m_pViewActive; }
    // The views in the frame's client area at any depth, in the order of their widgets.
    std::vector<CView*> GetViews() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame();

    // Makes a view of the context's view class as a child pane with identifier nID.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the first pane the active view when none is, runs the views' initial update and
    // shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void RecalcLayout();

    // Carries out a command from a menu, a key or a button, unless its update rule disables it.
    void ExecuteCommand(UINT nID);

    // The status bar whose first pane shows this frame's messages: its own, or its parent frame's.
    CStatusBar* GetMessageBar() const;
    void SetMessageText(const QString& text);
    // The prompt of command nID: its string up to the line feed.
    void SetMessageText(UINT nID);
    // A status tip of a menu item or a button: its prompt, or the empty tip on leaving it, after
    // which the idle message returns once no menu is open.
    void ShowStatusTip(const QString& tip);

    // The edges of this frame that bars may dock on (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar on the edge its alignment names, where both it and the frame allow it.
    void DockControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Brings every bar's items up to date; runs when the program becomes idle.
    void OnIdleUpdateCmdUI();

    BOOL OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Number of this frame among the visible frames of its document, 0 when it is the only one.
    int m_nWindow = 0;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // Brings the frame to the front and opens the dropped files, one after the other.
    void OnDropFiles(const QStringList& paths);
    void PostNcDestroy() override;

    QString m_strTitle;
    UINT m_nIDResource = 0;

private:
    CView* m_pViewActive = nullptr;
    DWORD m_dwDockStyle = 0;
};
