#pragma once

#include "platform/MDIFrameWnd.h"

// The program's main window.
class CMainFrame : public CMDIFrameWnd {
public:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
};
