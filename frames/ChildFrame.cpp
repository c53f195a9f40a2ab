#include "frames/ChildFrame.h"

#include "platform/PaintDC.h"

const MessageMap* CChildFrame::GetThisMessageMap()
{
    static const MessageMap map{&CMDIChildWnd::GetThisMessageMap,
                                {
                                    msg::paint(&CChildFrame::OnPaint),
                                }};
    return &map;
}

const MessageMap* CChildFrame::GetMessageMap() const
{
    return GetThisMessageMap();
}

const CRuntimeClass* CChildFrame::GetThisClass()
{
    static const CRuntimeClass runtimeClass{"CChildFrame", &CreateObjectOf<CChildFrame>, &CMDIChildWnd::GetThisClass};
    return &runtimeClass;
}

const CRuntimeClass* CChildFrame::GetRuntimeClass() const
{
    return GetThisClass();
}

void CChildFrame::OnPaint()
{
    // The panes cover the client area and paint themselves.
    CPaintDC dc(this);
}
