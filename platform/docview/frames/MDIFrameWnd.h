#pragma once

#include "FrameWnd.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class CMDIChildWnd;
class FrameMenus;
class IdleUpdater;
class KeyboardIndicators;
class QMdiArea;
class QMenu;
class QMdiSubWindow;

// The main window of a multiple-document program: menus and accelerators, and a client area
// (QMdiArea) that holds the document windows.
class CMDIFrameWnd : public FrameworkClass<CMDIFrameWnd, CFrameWnd, "CMDIFrameWnd"> {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    static std::vector<MessageMapEntry> MessageEntries();

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                   CCreateContext* pContext) override;

    CMDIChildWnd* MDIGetActive() const;
    // Activates a document window by giving the focus to its FocusTarget, so that the window that
    // loses the activation takes the focus from nothing and only that control is announced.
    void MDIActivate(CWnd* pWndActivate);
    // Activates the document window after `from` in the order they were opened, or before it,
    // round from the last to the first.
    void MDIActivateNext(CMDIChildWnd* from, bool bNext);
    // Activates the document window that was active last before `closing`, as window systems do
    // when the active window closes.
    void MDIActivateLastBefore(CMDIChildWnd* closing);
    std::vector<CMDIChildWnd*> DocumentWindows() const;
    QMdiArea* MDIClient() const { return m_pMdiArea; }
    // Gives a new document window its size and its place in the cascade of new windows.
    void PlaceDocumentWindow(QMdiSubWindow* subWindow);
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
    void OnWindowCascade();
    // Side by side in rows of full width, the way a desktop tiles horizontally: no overlap.
    void OnWindowTileHorz();
    // Lines up the minimised document windows along the bottom of the client area.
    void OnWindowArrange();
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    // Runs the update rules of a menu's items as it opens.
    void UpdateMenu(QMenu* menu);

private:
    // The update rules of a menu's items; true when it is the window menu.
    bool RunUpdateRules(QMenu* menu);
    // At idle time the items of the menu bar's menus follow their update rules too, so that what
    // assistive technology reads of a closed menu is current.
    void UpdateMenuBarItems();
    // The client area's own rectangle, without its scroll bars, in the coordinates of the windows.
    QRect ClientArea() const;
    // Lines up the minimised windows along the bottom and gives what of `area` lies above them,
    // which Tile and Cascade fill, so that every icon stays within reach.
    QRect AreaAboveIcons(QRect area);
    // How far a cascade moves each window from the one before: its title bar's height.
    static int CascadeStep(const QMdiSubWindow* subWindow);
    void OnSubWindowActivated(QMdiSubWindow* subWindow);
    // The document-window list at the end of the window menu: an entry per document window, up
    // to nine, then "More Windows...".
    void UpdateWindowList(QMenu* menu);
    // Lists every document window and activates the one chosen.
    void OnWindowMoreWindows();

    QMdiArea* m_pMdiArea = nullptr;
    // Where the last new or cascaded document window was placed; none while no window is open.
    std::optional<QPoint> m_ptLastPlace;
    FrameMenus* m_pMenus = nullptr;
    std::unique_ptr<IdleUpdater> m_pIdleUpdater;
    std::unique_ptr<KeyboardIndicators> m_pKeyboard;
};
