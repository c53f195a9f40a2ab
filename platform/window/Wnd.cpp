/*
 * Gives Qt widgets the behaviour of message-driven windows. Attach() ties an object to a widget by
 * a property that points back and by an event hook. A message, whether sent by code or made from a
 * Qt event, passes through Dispatch() and WindowProc() to the message map, and falls to
 * DefWindowProc() if it goes unhandled there. Handlers may destroy the window or even its object,
 * so widgets and hooks are deleted later from the event loop, and code that runs on after a
 * handler first checks that the object is still alive.
 */
#include "Wnd.h"

#include "ApplicationContext.h"
#include "GlBinding.h"
#include "MouseActivation.h"
#include "WndAccessible.h"
#include "WndEventHook.h"

#include <QCoreApplication>
#include <QWidget>
#include <exception>

namespace {

constexpr const char* kWndProperty = "afxWnd";
constexpr const char* kIdProperty = "afxId";

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd) {
        QWidget* widget = m_hWnd;
        // Clears m_hWnd, hence the local copy. No WM_DESTROY goes out from here, as the derived
        // part of the object is already gone.
        ReleaseWidget();
        widget->deleteLater();
    }
}

CWnd* CWnd::WndOf(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    // A widget without the property yields 0 and so a null pointer.
    return reinterpret_cast<CWnd*>(hWnd->property(kWndProperty).value<quintptr>());
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

QWidget* CWnd::CreateWidget(const CREATESTRUCT& cs)
{
    return new QWidget(cs.pParent ? cs.pParent->ClientWidget() : nullptr);
}

QWidget* CWnd::ClientWidget() const
{
    return m_hWnd;
}

BOOL CWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID,
                  CCreateContext* pContext)
{
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.pParent = pParentWnd;
    cs.style = dwStyle;
    cs.lpszName = lpszWindowName ? lpszWindowName : "";
    cs.id = nID;
    // A window that cannot be made ends its object the same way as one that is destroyed.
    QWidget* widget = PreCreateWindow(cs) ? CreateWidget(cs) : nullptr;
    if (!widget) {
        // An override may delete this object, so nothing touches it afterwards.
        PostNcDestroy();
        return FALSE;
    }
    Attach(widget);
    // From here on the values come from cs and not from the arguments, so that what
    // PreCreateWindow() changed takes effect.
    SetDlgCtrlID(cs.id);
    if (*cs.lpszName)
        SetWindowText(QString::fromUtf8(cs.lpszName));
    // An empty rectangle, such as 10, 10, 10, 10 with its width and height of 0, leaves the
    // placement to Qt.
    if (cs.cx > 0 || cs.cy > 0)
        MoveWindow(cs.x, cs.y, cs.cx, cs.cy, FALSE);
    m_hWnd->setEnabled(!(cs.style & WS_DISABLED));

    std::weak_ptr<int> alive = m_lifetime;
    // The handler refuses the window with -1, and WindowProc() turns an exception into the same
    // answer. The handler may also have deleted this object, which the weak pointer tells without
    // touching it.
    if (SendMessage(WM_CREATE, 0, LPARAM(&cs)) == -1) {
        if (!alive.expired())
            DestroyWindow();
        return FALSE;
    }
    if (cs.style & WS_VISIBLE)
        m_hWnd->show();
    return TRUE;
}

BOOL CWnd::Attach(HWND hWnd)
{
    // An object holds one widget at a time; a second one is refused.
    if (m_hWnd || !hWnd)
        return FALSE;
    MouseActivation::Install();
    WndAccessible::Install();
    m_hWnd = hWnd;
    QWidget* client = ClientWidget();
    m_hook = std::make_unique<WndEventHook>(*this, hWnd, client);
    // By default both are the same widget. Installing a filter again only moves it, so events
    // still reach the hook once.
    for (QWidget* widget : {hWnd, client}) {
        widget->setProperty(kWndProperty, QVariant::fromValue(quintptr(this)));
        widget->installEventFilter(m_hook.get());
    }
    // Widgets that Qt deletes by itself (with a parent, say) leave this object without a window.
    QObject::connect(hWnd, &QObject::destroyed, m_hook.get(), [this] {
        m_hWnd = nullptr;
        // No killTimer() here: the widget's timers end with it.
        m_timers.clear();
        // The hook is the context of this very connection, so it must outlive the call.
        m_hook.release()->deleteLater();
    });
    return TRUE;
}

void CWnd::ReleaseWidget()
{
    // The widget lives on until the event loop deletes it and would go on ticking until then.
    for (const auto& [id, qtId] : m_timers)
        m_hWnd->killTimer(qtId);
    m_timers.clear();
    // ClientWidget() may rest on m_hWnd, which is therefore cleared only at the end.
    for (QWidget* widget : {m_hWnd, ClientWidget()}) {
        if (!widget)
            continue;
        widget->removeEventFilter(m_hook.get());
        widget->setProperty(kWndProperty, QVariant());
    }
    // Without this the widget's later deletion would run Attach()'s lambda on an object that has
    // let go of its hook or no longer exists.
    QObject::disconnect(m_hWnd, nullptr, m_hook.get(), nullptr);
    // The hook may be the caller's event filter right now: let Qt delete it later.
    m_hook.release()->deleteLater();
    m_hWnd = nullptr;
    m_strWindowText.reset();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    QWidget* widget = m_hWnd;

    std::vector<CWnd*> windows{this};
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        CWnd* wnd = FromHandle(child);
        // An object whose frame and client are separate widgets turns up twice but must be told
        // only once.
        if (wnd && std::find(windows.begin(), windows.end(), wnd) == windows.end())
            windows.push_back(wnd);
    }
    // The messages go out before the first window is released, so that a handler can still reach
    // its parent and children.
    for (CWnd* wnd : windows)
        wnd->SendMessage(WM_DESTROY);
    for (CWnd* wnd : windows)
        if (wnd->m_hWnd)
            wnd->ReleaseWidget();

    // The widget may be delivering the event that led here: it goes once control is back in Qt.
    widget->hide();
    // Out of the parent at once, so that GetDlgItem() there does not find a window that only
    // awaits its deletion.
    widget->setParent(nullptr);
    widget->deleteLater();

    // In reverse, so children end before their parents and this object comes last. PostNcDestroy()
    // may delete the object it is called on.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->PostNcDestroy();
    return TRUE;
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // There is no Qt event behind a sent message, so its default handling has none to pass on.
    return Dispatch(CurrentMessage{Message{message, wParam, lParam}, nullptr, nullptr, false});
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not unwind through Qt's event loop: a failed creation fails the
    // window, a failed paint is dropped (the paint event has validated the window), and any
    // other failure is reported.
    try {
        LRESULT result = 0;
        if (!OnWndMsg(message, wParam, lParam, &result))
            result = DefWindowProc(message, wParam, lParam);
        return result;
    } catch (const std::exception& error) {
        if (message == WM_CREATE)
            return -1;
        if (message != WM_PAINT)
            AfxMessageBox(QString::fromLocal8Bit(error.what()));
        return 0;
    }
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // A command that nobody takes counts as unhandled and goes on to DefWindowProc().
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    const MessageMapEntry* entry = FindMessageEntry(message, 0, 0);
    if (!entry)
        return FALSE;
    *pResult = entry->invoke(*this, Message{message, wParam, lParam});
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The low word is the command and the high word the notification code: 0x00010064 is command
    // 100 with code 1.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

void CWnd::DispatchEvent(const Message& message, QEvent* event, QObject* receiver)
{
    Dispatch(CurrentMessage{message, event, receiver, false});
}

LRESULT CWnd::Dispatch(CurrentMessage current)
{
    // Default() works on the message being handled, not on the one that led to it.
    CurrentMessage* previous = m_pCurrentMessage;
    // This points into the current stack frame, so it is set back before returning, unless the
    // handler deleted the object and the member with it.
    m_pCurrentMessage = &current;
    std::weak_ptr<int> alive = m_lifetime;
    const LRESULT result = WindowProc(current.message.message, current.message.wParam, current.message.lParam);
    if (!alive.expired())
        m_pCurrentMessage = previous;
    return result;
}

LRESULT CWnd::Default()
{
    if (!m_pCurrentMessage)
        return 0;
    // The message's original parameters, whatever the handler did with its copies.
    const Message& m = m_pCurrentMessage->message;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // The object may be gone after this, so the case returns without looking at a member.
        DestroyWindow();
        return 0;
    case WM_MOUSEACTIVATE:
        // The parent's default asks its own parent in turn, so the message climbs to the outermost
        // window. The first answer other than 0 comes back down.
        if (CWnd* parent = ParentWindow())
            if (LRESULT result = parent->SendMessage(message, wParam, lParam))
                return result;
        return MA_ACTIVATE;
    default:
        break;
    }
    CurrentMessage* current = m_pCurrentMessage;
    // Only the message that the event was turned into may hand it to Qt, and only once, even if a
    // handler calls Default() twice.
    if (current && current->event && current->message.message == message && !current->defaultDone) {
        current->defaultDone = true;
        // Qt's own handling of the event, without passing through the event filters again.
        static_cast<QObject*>(current->receiver)->event(current->event);
    }
    return 0;
}

CWnd* CWnd::ParentWindow() const
{
    if (!m_hWnd)
        return nullptr;
    // Plain widgets in between are skipped: the parent is the nearest ancestor that has an object.
    for (QWidget* w = m_hWnd->parentWidget(); w; w = w->parentWidget())
        if (CWnd* wnd = FromHandle(w))
            return wnd;
    return nullptr;
}

CWnd* CWnd::GetParent() const
{
    return ParentWindow();
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts above this window, so a frame is not its own parent frame.
    for (CWnd* wnd = ParentWindow(); wnd; wnd = wnd->ParentWindow())
        if (CFrameWnd* frame = wnd->AsFrameWnd())
            return frame;
    return nullptr;
}

CWnd* CWnd::GetDlgItem(UINT nID) const
{
    if (!m_hWnd)
        return nullptr;
    for (QWidget* child : ClientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property(kIdProperty).toUInt() == nID)
            return FromHandle(child);
    return nullptr;
}

UINT CWnd::GetDlgCtrlID() const
{
    return m_nID;
}

void CWnd::SetDlgCtrlID(UINT nID)
{
    m_nID = nID;
    // GetDlgItem() reads the property of the child widget, not m_nID.
    if (m_hWnd)
        m_hWnd->setProperty(kIdProperty, nID);
}

void CWnd::GetClientRect(CRect* lpRect) const
{
    const QWidget* client = m_hWnd ? ClientWidget() : nullptr;
    if (!client) {
        *lpRect = CRect{};
        return;
    }
    // Device pixels for a client with its own surface: 400 by 300 at a ratio of 2 gives 800 by
    // 600, while other clients keep 400 by 300.
    const QSize size = client->size() * ClientPixelRatio(client);
    *lpRect = CRect{0, 0, size.width(), size.height()};
}

qreal CWnd::ClientPixelRatio(const QWidget* client)
{
    const bool ownSurface = client->testAttribute(Qt::WA_PaintOnScreen) || GlBinding::IsComposedSurface(client);
    return ownSurface ? client->devicePixelRatioF() : 1.0;
}

void CWnd::GetWindowRect(CRect* lpRect) const
{
    if (!m_hWnd) {
        *lpRect = CRect{};
        return;
    }
    // A top-level window counts with its frame, a child by its own area in screen coordinates.
    const QPoint origin = m_hWnd->isWindow() ? m_hWnd->frameGeometry().topLeft() : m_hWnd->mapToGlobal(QPoint());
    const QSize size = m_hWnd->isWindow() ? m_hWnd->frameGeometry().size() : m_hWnd->size();
    *lpRect = CRect{origin.x(), origin.y(), origin.x() + size.width(), origin.y() + size.height()};
}

void CWnd::ScreenToClient(CPoint* lpPoint) const
{
    if (!m_hWnd)
        return;
    const QPoint origin = ClientWidget()->mapToGlobal(QPoint());
    lpPoint->x -= origin.x();
    lpPoint->y -= origin.y();
}

void CWnd::ScreenToClient(CRect* lpRect) const
{
    CPoint topLeft{lpRect->left, lpRect->top};
    CPoint bottomRight{lpRect->right, lpRect->bottom};
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *lpRect = CRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (!m_hWnd)
        return;
    m_hWnd->setGeometry(x, y, nWidth, nHeight);
    if (bRepaint)
        m_hWnd->update();
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (m_hWnd)
        m_hWnd->setAcceptDrops(bAccept);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd)
        return FALSE;
    // The result tells whether the window was visible before, not whether the command worked.
    const BOOL wasVisible = m_hWnd->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        m_hWnd->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        m_hWnd->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        m_hWnd->showMaximized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        m_hWnd->showNormal();
        break;
    default:
        m_hWnd->show();
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd && m_hWnd->isVisible();
}

void CWnd::UpdateWindow()
{
    if (m_hWnd && m_hWnd->isVisible())
        m_hWnd->repaint();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd)
        return FALSE;
    // isEnabled() is also false while a parent is disabled.
    const BOOL wasDisabled = !m_hWnd->isEnabled();
    m_hWnd->setEnabled(bEnable);
    return wasDisabled;
}

void CWnd::SetFocus()
{
    if (m_hWnd)
        FocusTarget()->setFocus(Qt::OtherFocusReason);
}

void CWnd::SetWindowText(const QString& text)
{
    if (!m_hWnd)
        return;
    m_strWindowText = text;
    m_hWnd->setWindowTitle(text);
}

QString CWnd::GetWindowText() const
{
    if (!m_hWnd)
        return {};
    // The text set through SetWindowText() wins; the widget's title serves while there is none.
    return m_strWindowText.value_or(m_hWnd->windowTitle());
}

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(const CRect* lpRect, BOOL)
{
    if (!m_hWnd)
        return;
    QWidget* client = ClientWidget();
    if (!lpRect) {
        client->update();
        return;
    }
    // QRect's corners lie inside it, CRect's right and bottom outside: 0, 0, 10, 10 becomes the
    // corners 0, 0 and 9, 9, still 10 pixels wide.
    client->update(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    if (!m_hWnd)
        return 0;
    // Setting a timer that already runs restarts it with the new interval.
    KillTimer(nIDEvent);
    const int qtId = m_hWnd->startTimer(std::chrono::milliseconds(nElapse), Qt::PreciseTimer);
    if (qtId == 0)
        return 0;
    // Qt picks its own timer number, so the map leads from the caller's identifier to it.
    m_timers[nIDEvent] = qtId;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    const auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return FALSE;
    if (m_hWnd)
        m_hWnd->killTimer(it->second);
    m_timers.erase(it);
    return TRUE;
}

std::optional<UINT_PTR> CWnd::TimerIdentifier(int qtTimerId) const
{
    // The way back, from Qt's number to the caller's identifier; a timer that SetTimer() did not
    // start gives none.
    for (const auto& [id, qtId] : m_timers)
        if (qtId == qtTimerId)
            return id;
    return std::nullopt;
}
