#pragma once

#include "platform/MDIFrameWnd.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"

// The program's main window: the document windows, with the toolbar and the status bar.
class CMainFrame : public CMDIFrameWnd {
public:
    ~CMainFrame() override;

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
};
