#pragma once

#include "platform/docview/frames/MDIFrameWnd.h"
#include "platform/docview/bars/StatusBar.h"
#include "platform/docview/bars/ToolBar.h"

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
