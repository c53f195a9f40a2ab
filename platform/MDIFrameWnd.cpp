/*
 * Runs the main window: a QMainWindow whose central QMdiArea holds the document windows, with
 * menus that follow the active one. The area and the menus are made in OnCreateClient, during the
 * base class's LoadFrame, and the remaining methods build on them. MDIGetActive is the common
 * source for the title, the menu, command routing and the active document. Each sub-window
 * activation refreshes menu and title.
 */
#include "MDIFrameWnd.h"

#include "ActionCmdUI.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FrameMenus.h"
#include "MDIChildWnd.h"
#include "Resources.h"
#include "WinApp.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

const MessageMap* CMDIFrameWnd::GetThisMessageMap()
{
    static const MessageMap map{&CFrameWnd::GetThisMessageMap,
                                {
                                    msg::destroy(&CMDIFrameWnd::OnDestroy),
                                    msg::command(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew),
                                }};
    return &map;
}

const MessageMap* CMDIFrameWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

QWidget* CMDIFrameWnd::CreateWidget(const CREATESTRUCT&)
{
    auto* window = new QMainWindow;
    // Starts at three quarters of the usable screen in each direction: 1920 by 1080 gives 1440 by
    // 810.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->resize(screen->availableGeometry().size() * 3 / 4);
    return window;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // This has to follow the base call, which creates the window and with it m_pMenus.
    m_pMenus->LoadAccelerators(nIDResource);
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    // The cast relies on CreateWidget having made a QMainWindow; a derived class that overrides
    // one must keep to this.
    auto* window = static_cast<QMainWindow*>(m_hWnd);
    m_pMdiArea = new QMdiArea(window);
    window->setCentralWidget(m_pMdiArea);
    // The area is also the context object of the connection, so the connection ends when the area
    // is deleted.
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea,
                     [this](QMdiSubWindow* subWindow) { OnSubWindowActivated(subWindow); });
    m_pMenus = new FrameMenus(
        window, [this](UINT nID) { ExecuteCommand(nID); }, [this](QMenu* menu) { UpdateMenu(menu); });
    return TRUE;
}

void CMDIFrameWnd::OnDestroy()
{
    // Document windows going away must not call back into a frame that is being destroyed.
    QObject::disconnect(m_pMdiArea, nullptr, nullptr, nullptr);
    Default();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    // The current sub-window stays current while another program has the focus.
    if (!m_pMdiArea)
        return nullptr;
    QMdiSubWindow* current = m_pMdiArea->currentSubWindow();
    auto* child = dynamic_cast<CMDIChildWnd*>(FromHandle(current));
    if (child || !current)
        return child;
    // The current sub-window has no document window attached to it, so the one created last is
    // used instead. Without a current sub-window the result is null, even if others are open.
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    return windows.empty() ? nullptr : windows.back();
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    // A null pointer or a window that is not a document window is ignored.
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate))
        m_pMdiArea->setActiveSubWindow(child->SubWindow());
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::DocumentWindows() const
{
    std::vector<CMDIChildWnd*> windows;
    if (m_pMdiArea)
        for (QMdiSubWindow* subWindow : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
            if (auto* child = dynamic_cast<CMDIChildWnd*>(FromHandle(subWindow)))
                windows.push_back(child);
    return windows;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    // With no document window active, the main window stands in as the active frame, so callers
    // never get null.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow*)
{
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnUpdateFrameMenu()
{
    // Activation and title updates can only show a menu once OnCreateClient has made the menus.
    if (!m_pMenus)
        return;
    CMDIChildWnd* child = MDIGetActive();
    m_pMenus->ShowMenu(child ? child->MenuResource() : m_nIDResource);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    // With a frame title "Viewer" and a document "Model" the result is "Viewer - Model". For a
    // maximised document window only the frame's title is set, because Qt itself adds the title of
    // a maximised sub-window to the main window's.
    if (bAddToTitle && doc && !child->SubWindow()->isMaximized())
        SetWindowText(m_strTitle + QStringLiteral(" - ") + doc->GetTitle());
    else
        SetWindowText(m_strTitle);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active document window is asked before the main window, so its handlers take precedence
    // over those here.
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::UpdateMenu(QMenu* menu)
{
    // The recent files are filled in before the loop, so that the loop works on the menu as it
    // will be shown.
    if (CWinApp* app = AfxGetApp())
        m_pMenus->ShowRecentFiles(menu, ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, app->RecentFileMenuLabels());
    for (const auto& [id, action] : m_pMenus->Actions()) {
        // Actions covers every menu, so items outside the one being opened are skipped, as are the
        // system's own commands.
        if (id >= ID_SYSTEM_COMMANDS_FIRST || !menu->actions().contains(action))
            continue;
        ActionCmdUI state(id, action);
        state.DoUpdate(this, TRUE);
    }
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    if (!doc || !doc->GetDocTemplate())
        return;
    // The new frame shows the same document, with the active window passed along as its model.
    // InitialUpdateFrame must follow, or the new view would miss its initial update and
    // activation.
    CFrameWnd* frame = doc->GetDocTemplate()->CreateNewFrame(doc, active);
    if (frame)
        doc->GetDocTemplate()->InitialUpdateFrame(frame, doc, TRUE);
}
