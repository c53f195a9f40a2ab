#pragma once

#include "platform/docview/MDIFrameWnd.h"
#include "platform/docview/StatusBar.h"
#include "platform/docview/ToolBar.h"

// The program's main window: the document windows, with the toolbar and the status bar.
class CMainFrame : public FrameworkClass<CMainFrame, CMDIFrameWnd, "CMainFrame"> {
public:
    ~CMainFrame() override;

    static std::vector<MessageMapEntry> MessageEntries();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
};
