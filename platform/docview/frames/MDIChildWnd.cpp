#include "MDIChildWnd.h"

#include "Document.h"
#include "GreyedItemTips.h"
#include "HeapTrim.h"
#include "MDIFrameWnd.h"
#include "Resources.h"
#include "StatusTipRelay.h"
#include "View.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <map>

namespace {

// The system menu of a document window as the window system has it: Restore, Move, Size,
// Minimize, Maximize, Close (Ctrl+F4) and Next (Ctrl+F6), each with the prompt of its system
// command. Qt's own items do the work of the first six; its "Stay on Top" has no system command.
// Ctrl+Tab goes to the next window too, Ctrl+Shift+F6 and Ctrl+Shift+Tab to the previous one.
void SetUpSystemMenu(QMdiSubWindow* subWindow)
{
    static const std::pair<const char*, UINT> commands[] = {
        {"&Restore", SC_RESTORE}, {"&Move", SC_MOVE},         {"&Size", SC_SIZE},
        {"Mi&nimize", SC_MINIMIZE}, {"Ma&ximize", SC_MAXIMIZE}, {"&Close", SC_CLOSE},
    };
    QMenu* menu = subWindow->systemMenu();
    if (!menu)
        return;
    std::map<UINT, QAction*> items;
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        bool known = false;
        for (const auto& [text, code] : commands)
            if (action->text() == QCoreApplication::translate("QMdiSubWindow", text)) {
                items[code] = action;
                known = true;
            }
        if (!known)
            subWindow->removeAction(action);
    }
    const auto add = [menu](QAction* action, UINT code) {
        action->setStatusTip(AfxLoadString(AfxSystemCommandPrompt(code)));
        menu->addAction(action);
    };
    for (const auto& [text, code] : commands) {
        const auto item = items.find(code);
        if (item == items.end())
            continue;
        if (code == SC_CLOSE) {
            menu->addSeparator();
            item->second->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        }
        add(item->second, code);
    }
    menu->addSeparator();
    const auto cycle = [subWindow](bool forward) {
        auto* child = CWnd::FromHandle<CMDIChildWnd>(subWindow);
        if (CMDIFrameWnd* frame = child ? child->GetMDIFrame() : nullptr)
            frame->MDIActivateNext(child, forward);
    };
    // Like Qt's own items, the keys belong to the window and work while it is the active one.
    auto* next = new QAction(QStringLiteral("Nex&t"), subWindow);
    next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    QObject::connect(next, &QAction::triggered, subWindow, [cycle] { cycle(true); });
    add(next, SC_NEXTWINDOW);
    subWindow->addAction(next);
    auto* previous = new QAction(subWindow);
    previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    QObject::connect(previous, &QAction::triggered, subWindow, [cycle] { cycle(false); });
    subWindow->addAction(previous);

    new GreyedItemTips(menu, menu);
    new StatusTipRelay(menu, [subWindow](const QString& tip) {
        auto* child = CWnd::FromHandle<CMDIChildWnd>(subWindow);
        if (CMDIFrameWnd* frame = child ? child->GetMDIFrame() : nullptr)
            frame->ShowStatusTip(tip);
    });
}

} // namespace

std::vector<MessageMapEntry> CMDIChildWnd::MessageEntries()
{
    return {
        msg::mouseActivate(&CMDIChildWnd::OnMouseActivate),
        msg::destroy(&CMDIChildWnd::OnDestroy),
    };
}

QWidget* CMDIChildWnd::CreateWidget(const CREATESTRUCT& cs)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(cs.pParent);
    if (!frame || !frame->MDIClient())
        return nullptr;
    QMdiArea* area = frame->MDIClient();
    auto* subWindow = new QMdiSubWindow;
    // The window passes the focus on to a control of its views (FocusTarget) and takes none
    // itself: had it the focus first, it would hand it on only once it held it, and be announced
    // to assistive technology after the control.
    subWindow->setFocusPolicy(Qt::NoFocus);
    m_pClient = new QWidget;
    subWindow->setWidget(m_pClient);
    area->addSubWindow(subWindow);
    SetUpSystemMenu(subWindow);
    // The main window's title depends on whether the active document window is maximised. Only
    // that change counts: the state changes too as the program loses the activation, at a moment
    // when the client area names no current window.
    QObject::connect(subWindow, &QMdiSubWindow::windowStateChanged, subWindow,
                     [subWindow](Qt::WindowStates before, Qt::WindowStates now) {
        if (!((before ^ now) & Qt::WindowMaximized))
            return;
        auto* child = FromHandle<CMDIChildWnd>(subWindow);
        if (CMDIFrameWnd* frame = child ? child->GetMDIFrame() : nullptr)
            frame->OnUpdateFrameTitle(TRUE);
    });
    frame->PlaceDocumentWindow(subWindow);
    return subWindow;
}

void CMDIChildWnd::PostNcDestroy()
{
    HeapTrim::AfterWindowClosed();
    CFrameWnd::PostNcDestroy();
}

QWidget* CMDIChildWnd::ClientWidget() const
{
    return m_pClient;
}

QWidget* CMDIChildWnd::FocusTarget() const
{
    QWidget* last = m_pClient ? m_pClient->focusWidget() : nullptr;
    if (last && last != m_pClient && last->isVisibleTo(m_pClient) && last->isEnabled())
        return last;
    if (const CView* view = GetActiveView())
        return view->FocusTarget();
    return m_pClient;
}

QMdiSubWindow* CMDIChildWnd::SubWindow() const
{
    return static_cast<QMdiSubWindow*>(m_hWnd);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return dynamic_cast<CMDIFrameWnd*>(GetParentFrame());
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
    if (nCmdShow == -1)
        nCmdShow = active && active != this && active->SubWindow()->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOW;
    // The focus moves first: shown, the window would activate itself and take the focus from the
    // window that was active, which tells assistive technology of that window's control again.
    if (SubWindow()->isHidden() && nCmdShow != SW_SHOWMINIMIZED)
        FocusTarget()->setFocus(Qt::OtherFocusReason);
    ShowWindow(nCmdShow);
    MDIActivate();
}

CDocument* CMDIChildWnd::GetActiveDocument()
{
    if (CDocument* doc = CFrameWnd::GetActiveDocument())
        return doc;
    const std::vector<CView*> views = GetViews();
    return views.empty() ? nullptr : views.front()->GetDocument();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc) {
        QString title = doc->GetTitle();
        if (m_nWindow > 0)
            title += QStringLiteral(":%1").arg(m_nWindow);
        SetWindowText(title);
    }
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnDestroy()
{
    // Handed on while this window is still there: once it is hidden, Qt would activate the first
    // window opened.
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && frame->MDIGetActive() == this)
        frame->MDIActivateLastBefore(this);
    Default();
}

int CMDIChildWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    const int result = int(Default());
    MDIActivate();
    return result;
}
