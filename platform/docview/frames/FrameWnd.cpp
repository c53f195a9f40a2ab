/*
 * Creates a frame with its view inside, keeps track of the active view and offers each command to
 * that view, then to the frame, then to the application. LoadFrame leads through Create to
 * OnCreate, which makes the first pane and fits it to the client area; InitialUpdateFrame follows
 * once the views exist. The active view pointer is shared by command routing, view activation and
 * the lookup of the document. Closing ends in PostNcDestroy, which deletes the object.
 */
#include "FrameWnd.h"

#include "CmdUI.h"
#include "ControlBar.h"
#include "CreateContext.h"
#include "Document.h"
#include "Resources.h"
#include "StatusBar.h"
#include "View.h"
#include "WinApp.h"

#include <QApplication>
#include <QWidget>
#include <vector>

std::vector<MessageMapEntry> CFrameWnd::MessageEntries()
{
    return {
        msg::create(&CFrameWnd::OnCreate),
        msg::close(&CFrameWnd::OnClose),
        msg::size(&CFrameWnd::OnSize),
        msg::dropFiles(&CFrameWnd::OnDropFiles),
    };
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    m_strTitle = AfxLoadSubString(nIDResource, 0);
    const QByteArray title = m_strTitle.toUtf8();
    // The context travels through Create and arrives in OnCreate as lpCreateParams. The identifier
    // and title are set before, so that code running during creation finds them.
    if (!Create(title.constData(), dwDefaultStyle, CRect{}, pParentWnd, 0, pContext))
        return FALSE;
    m_hWnd->setWindowIcon(AfxLoadIcon(nIDResource));
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // A result of -1 refuses the window, and LoadFrame fails with it. The pane is created with an
    // empty rectangle and gets its size from RecalcLayout below.
    if (!OnCreateClient(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)))
        return -1;
    RecalcLayout();
    // The idle message goes in once the bars that the derived frame creates exist.
    QWidget* widget = m_hWnd;
    // The widget is the context of the queued call, so Qt drops the call if the widget goes first;
    // the frame is looked up again instead of being captured.
    QMetaObject::invokeMethod(
        widget,
        [widget] {
            if (auto* frame = FromHandle<CFrameWnd>(widget))
                frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        },
        Qt::QueuedConnection);
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    auto* view = dynamic_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    // A view whose creation fails has deleted itself on the way out.
    if (!view->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect{}, this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* previous = m_pViewActive;
    if (pViewNew == previous)
        return;
    // Set before the notices go out, so a view that asks the frame meanwhile already sees the new
    // one. The old view hears first, then the new; a null on either side is skipped.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (previous)
        previous->OnActivateView(FALSE, pViewNew, previous);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, previous);
}

std::vector<CView*> CFrameWnd::GetViews() const
{
    std::vector<CView*> views;
    if (m_hWnd)
        for (QWidget* child : ClientWidget()->findChildren<QWidget*>())
            if (auto* view = FromHandle<CView>(child))
                views.push_back(view);
    return views;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    const std::vector<CView*> views = GetViews();
    // The first pane: the first view, at any depth, that carries its identifier (a splitter
    // carries it too, but is no view).
    if (!m_pViewActive)
        for (CView* view : views)
            if (view->GetDlgCtrlID() == AFX_IDW_PANE_FIRST) {
                // Silent, because the view is told further down, once the frame is shown, with
                // itself as both old and new view.
                SetActiveView(view, FALSE);
                break;
            }
    for (CView* view : views)
        view->SendMessage(WM_INITIALUPDATE);
    if (bMakeVisible) {
        ActivateFrame();
        if (m_pViewActive)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
    // Follows ActivateFrame because frames are counted while visible, and precedes the title, to
    // which a document window adds its number.
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL)
{
    SetWindowText(m_strTitle);
}

void CFrameWnd::RecalcLayout()
{
    CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!pane || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    pane->MoveWindow(0, 0, client.Width(), client.Height(), FALSE);
}

void CFrameWnd::OnSize(UINT, int, int)
{
    Default();
    RecalcLayout();
}

void CFrameWnd::OnDropFiles(const QStringList& paths)
{
    if (m_hWnd) {
        m_hWnd->raise();
        m_hWnd->activateWindow();
    }
    CWinApp* app = AfxGetApp();
    for (const QString& path : paths)
        if (app)
            app->OpenDocumentFile(path.toUtf8().constData());
}

void CFrameWnd::ExecuteCommand(UINT nID)
{
    // The rule runs at the moment of the command, since a menu item or button may lag behind the
    // program's state. System commands skip it.
    if (nID < ID_SYSTEM_COMMANDS_FIRST) {
        CCmdUI state(nID);
        state.DoUpdate(this, TRUE);
        if (!state.IsEnabled())
            return;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(WORD(nID), WORD(CN_COMMAND)));
}

CStatusBar* CFrameWnd::GetMessageBar() const
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetDlgItem(AFX_IDW_STATUS_BAR)))
        return bar;
    // The search climbs from parent to parent and ends in null at a frame without one, in which
    // case SetMessageText drops the text.
    const CFrameWnd* parent = GetParentFrame();
    return parent ? parent->GetMessageBar() : nullptr;
}

void CFrameWnd::SetMessageText(const QString& text)
{
    if (CStatusBar* bar = GetMessageBar())
        bar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SetMessageText(AfxLoadPrompt(nID));
}

void CFrameWnd::ShowStatusTip(const QString& tip)
{
    if (!tip.isEmpty())
        SetMessageText(tip);
    else if (QApplication::activePopupWidget())
        SetMessageText(QString());
    else
        SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    // Starts at 0, which allows no edge, so EnableDocking has to come before DockControlBar.
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar)
{
    pBar->DockInFrame(m_dwDockStyle);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    return dynamic_cast<CControlBar*>(GetDlgItem(nID));
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CFrameWnd::OnBarCheck(UINT nID)
{
    // The command's identifier is also the bar's child identifier, here and in
    // OnUpdateControlBarMenu.
    if (CControlBar* bar = GetControlBar(nID))
        ShowControlBar(bar, !bar->IsVisible(), FALSE);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsVisible());
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (!m_hWnd)
        return;
    for (QWidget* child : m_hWnd->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* bar = FromHandle<CControlBar>(child); bar && bar->IsVisible())
            bar->OnUpdateCmdUI(this, TRUE);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The first to return TRUE ends the route, so a view's handler hides one of the frame or the
    // application for the same command.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->CloseAllDocuments();
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && doc->IsLastFrame(this)) {
        // Closing the document may delete this frame, so nothing here may touch it afterwards.
        // With another frame still on the document, just this window goes.
        doc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    // Has to be last and needs a frame made with new; an override must call this after its own
    // work.
    delete this;
}
