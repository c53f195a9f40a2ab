#include "frames/MainFrame.h"

#include "platform/PaintDC.h"

const MessageMap* CMainFrame::GetThisMessageMap()
{
    static const MessageMap map{&CMDIFrameWnd::GetThisMessageMap,
                                {
                                    msg::create(&CMainFrame::OnCreate),
                                    msg::paint(&CMainFrame::OnPaint),
                                }};
    return &map;
}

const MessageMap* CMainFrame::GetMessageMap() const
{
    return GetThisMessageMap();
}

const CRuntimeClass* CMainFrame::GetThisClass()
{
    static const CRuntimeClass runtimeClass{"CMainFrame", nullptr, &CFrameWnd::GetThisClass};
    return &runtimeClass;
}

const CRuntimeClass* CMainFrame::GetRuntimeClass() const
{
    return GetThisClass();
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    return CMDIFrameWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

void CMainFrame::OnPaint()
{
    // The bars and the client area paint themselves: this only ends the paint.
    CPaintDC dc(this);
}
