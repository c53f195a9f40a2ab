#pragma once

#include "platform/docview/frames/MDIChildWnd.h"
#include "platform/docview/views/SplitterWnd.h"

// A document window: the control panel on the left, the 3D view on the right, side by side in a
// static splitter for the window's whole life.
class CChildFrame : public FrameworkClass<CChildFrame, CMDIChildWnd, "CChildFrame", Creation::ByClass> {
public:
    static std::vector<MessageMapEntry> MessageEntries();

    // Pane (0, 0) is the window's CFormCommandView, pane (0, 1) its CRenderView.
    CSplitterWnd m_wndSplitter;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnPaint();
};
