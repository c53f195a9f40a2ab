#pragma once

#include "FrameWnd.h"

class CMDIFrameWnd;
class QMdiSubWindow;

// A document window inside the main window's client area: a QMdiSubWindow whose inner widget is
// the client area that the views fill.
class CMDIChildWnd : public FrameworkClass<CMDIChildWnd, CFrameWnd, "CMDIChildWnd"> {
public:
    static std::vector<MessageMapEntry> MessageEntries();

    QWidget* ClientWidget() const override;
    // The control that had the focus last, while it can still take it, else the active view's.
    QWidget* FocusTarget() const override;
    CMDIFrameWnd* GetMDIFrame() const;
    QMdiSubWindow* SubWindow() const;
    // The menu resource shown while this window is active.
    UINT MenuResource() const { return m_nIDResource; }

    void MDIActivate();
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    CDocument* GetActiveDocument() override;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnDestroy();

private:
    QWidget* m_pClient = nullptr;
};
