/*
 * Creates a frame window with one view in it and passes commands, activation and closing between
 * the view, the document and the application. LoadFrame creates the window, OnCreate then builds
 * the view from the create context and fits it to the client area, and InitialUpdateFrame must
 * follow to choose the active view and send the views their first update. The frame deletes itself
 * in PostNcDestroy, so it must be allocated with new and must not be used once it is destroyed.
 */
#include "FrameWnd.h"

#include "CmdUI.h"
#include "CreateContext.h"
#include "Document.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <QCoreApplication>
#include <QWidget>

const MessageMap* CFrameWnd::GetThisMessageMap()
{
    static const MessageMap map{&CWnd::GetThisMessageMap,
                                {
                                    msg::create(&CFrameWnd::OnCreate),
                                    msg::close(&CFrameWnd::OnClose),
                                    msg::size(&CFrameWnd::OnSize),
                                    msg::dropFiles(&CFrameWnd::OnDropFiles),
                                }};
    return &map;
}

const MessageMap* CFrameWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

const CRuntimeClass* CFrameWnd::GetThisClass()
{
    static const CRuntimeClass runtimeClass{"CFrameWnd", nullptr, &CWnd::GetThisClass};
    return &runtimeClass;
}

const CRuntimeClass* CFrameWnd::GetRuntimeClass() const
{
    return GetThisClass();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    // The resource string can hold several parts separated by line breaks, and the first is the
    // title: "Viewer\nModel" gives "Viewer". The icon is set later because it needs the created
    // widget.
    m_strTitle = AfxLoadString(nIDResource).section(QLatin1Char('\n'), 0, 0);
    const QByteArray title = m_strTitle.toUtf8();
    if (!Create(title.constData(), dwDefaultStyle, CRect{}, pParentWnd, 0, pContext))
        return FALSE;
    m_hWnd->setWindowIcon(AfxLoadIcon(nIDResource));
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // The create context given to LoadFrame arrives here as the creation parameter. Returning -1
    // is how a creation handler refuses the window.
    if (!OnCreateClient(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Having no context or no view class is not an error: the frame is simply created without a
    // view.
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
    // The new view is stored before either view is notified, so a handler that asks the frame for
    // its active view already gets the new one. The old view is told first, then the new one.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (previous)
        previous->OnActivateView(FALSE, pViewNew, previous);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, previous);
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
    // A view that is already active is kept. Otherwise the first pane is made active silently,
    // because the notification follows below once the views have had their initial update.
    if (!m_pViewActive)
        if (auto* first = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST)))
            SetActiveView(first, FALSE);
    if (m_hWnd)
        for (QWidget* child : ClientWidget()->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<CView*>(FromHandle(child)))
                view->SendMessage(WM_INITIALUPDATE);
    if (bMakeVisible) {
        ActivateFrame();
        // Called directly because SetActiveView returns early when the view is already the active
        // one. Passing the same view as old and new marks an activation without a change of view.
        if (m_pViewActive)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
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
    // The single pane is stretched over the whole client area. A frame without a pane, such as one
    // whose client area is filled by something else, is left alone.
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
    // The update handlers that enable or disable a menu item are asked first, so a command that is
    // disabled at this moment does not run. Numbers from 61440 up skip this test.
    if (nID < ID_SYSTEM_COMMANDS_FIRST) {
        CCmdUI state(nID);
        state.DoUpdate(this, TRUE);
        if (!state.IsEnabled())
            return;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(WORD(nID), WORD(CN_COMMAND)));
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view is asked first, then the frame, then the application, and the first to
    // handle the command ends the search. A view can therefore override a command of the frame or
    // application.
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
        // Documents are closed while the main window still exists, since their windows may depend
        // on it.
        app->CloseAllDocuments();
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && doc->IsLastFrame(this)) {
        // Closing the document destroys all its windows, this one included, so nothing may touch
        // the frame after this call.
        doc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The pointer is cleared before the loop is told to end, so later code such as OnAppExit
        // finds null and not a deleted window.
        app->m_pMainWnd = nullptr;
        QCoreApplication::exit(0);
    }
    delete this;
}
