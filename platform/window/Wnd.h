#pragma once

#include "CRect.h"
#include "CmdTarget.h"
#include "FrameworkClass.h"
#include "CreateStruct.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

class QEvent;
class QObject;
class CFrameWnd;
struct CCreateContext;
class WndEventHook;

// A window: a Qt widget driven through the window-message model. Qt events on the widget become
// messages, dispatched through the class's message table; what no table takes gets default
// processing, which is Qt's own handling of the event. Coordinates are in logical pixels, the unit
// the desktop lays windows out in, which scales with it; only the client area of a natively drawn
// surface (WM_SIZE, GetClientRect) is measured in its device pixels, as its OpenGL viewport needs.
class CWnd : public FrameworkClass<CWnd, CCmdTarget, "CWnd", Creation::ByClass> {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    // The window object behind a widget when it is a T; null for any other widget.
    template <class T = CWnd>
    static T* FromHandle(HWND hWnd)
    {
        return dynamic_cast<T*>(WndOf(hWnd));
    }

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID,
                CCreateContext* pContext = nullptr);
    // Sends WM_DESTROY to this window and then to its descendants, removes the widgets and lets
    // every object end through PostNcDestroy, children first.
    virtual BOOL DestroyWindow();
    // Wraps an existing widget (a control of a dialog template, say).
    BOOL Attach(HWND hWnd);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Expires when this object is deleted: a handler that runs a nested event loop (a modal
    // dialog) looks at it before it touches its window again.
    std::weak_ptr<int> Lifetime() const { return m_lifetime; }
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();

    CWnd* GetParent() const;
    CFrameWnd* GetParentFrame() const;
    // This window as a frame; null for a window that is none.
    virtual CFrameWnd* AsFrameWnd() { return nullptr; }
    CWnd* GetDlgItem(UINT nID) const;
    UINT GetDlgCtrlID() const;
    void SetDlgCtrlID(UINT nID);

    void GetClientRect(CRect* lpRect) const;
    void GetWindowRect(CRect* lpRect) const;
    void ScreenToClient(CPoint* lpPoint) const;
    void ScreenToClient(CRect* lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    void UpdateWindow();
    BOOL EnableWindow(BOOL bEnable = TRUE);
    void SetFocus();
    void SetWindowText(const QString& text);
    // Lets files be dropped on the window: each drop arrives as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    // The window's own text; the desktop may show more in its caption (the title of a maximised
    // document window beside the main window's, say).
    QString GetWindowText() const;

    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const CRect* lpRect, BOOL bErase = TRUE);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // What assistive technology reads of the window, asked afresh at every read: a name and a
    // description of its own (empty: its widget's), and a press that it offers in place of a
    // click, where it takes no input of its own.
    virtual QString GetAccessibleName() const { return {}; }
    virtual QString GetAccessibleDescription() const { return {}; }
    virtual bool HasAccessiblePress() const { return false; }
    virtual void DoAccessiblePress() {}

    // The widget holding the client area, which receives painting, sizing and the mouse.
    virtual QWidget* ClientWidget() const;
    // The widget that SetFocus gives the keyboard focus to: the client area, unless the window
    // passes the focus on to a control of its own.
    virtual QWidget* FocusTarget() const { return ClientWidget(); }
    // The pixels of a client area per logical pixel: its device pixels for a surface that
    // OpenGL draws on (native, or composed by Qt), which its viewport needs, else 1.
    static qreal ClientPixelRatio(const QWidget* client);

protected:
    // The Qt widget that is this window; a class picks its Qt counterpart here.
    virtual QWidget* CreateWidget(const CREATESTRUCT& cs);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called once the window is gone; objects that own themselves delete themselves here.
    virtual void PostNcDestroy();

private:
    friend class WndEventHook;
    static CWnd* WndOf(HWND hWnd);
    struct CurrentMessage {
        Message message;
        QEvent* event;
        QObject* receiver;
        bool defaultDone;
    };

    // Dispatches a message that stands for a Qt event; default processing delivers the event.
    void DispatchEvent(const Message& message, QEvent* event, QObject* receiver);
    LRESULT Dispatch(CurrentMessage current);
    void ReleaseWidget();
    std::optional<UINT_PTR> TimerIdentifier(int qtTimerId) const;
    CWnd* ParentWindow() const;

    UINT m_nID = 0;
    std::optional<QString> m_strWindowText;
    // Lets a dispatch notice that a handler deleted this object.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    CurrentMessage* m_pCurrentMessage = nullptr;
    std::unique_ptr<WndEventHook> m_hook;
    std::map<UINT_PTR, int> m_timers;
};
