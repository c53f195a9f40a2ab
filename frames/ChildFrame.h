#pragma once

#include "platform/MDIChildWnd.h"

// A document window.
class CChildFrame : public CMDIChildWnd {
public:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;

protected:
    void OnPaint();
};
