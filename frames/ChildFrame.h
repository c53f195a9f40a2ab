#pragma once

#include "platform/MDIChildWnd.h"
#include "platform/SplitterWnd.h"

// A document window: the control panel on the left, the 3D view on the right, side by side in a
// static splitter for the window's whole life.
class CChildFrame : public CMDIChildWnd {
public:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;

    // Pane (0, 0) is the window's CFormCommandView, pane (0, 1) its CRenderView.
    CSplitterWnd m_wndSplitter;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnPaint();
};
