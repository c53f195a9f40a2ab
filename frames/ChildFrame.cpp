#include "frames/ChildFrame.h"

#include "panel/FormCommandView.h"
#include "platform/PaintDC.h"
#include "view/RenderView.h"

namespace {

// The size that both panes are created with; the panel keeps its width, the view takes the rest.
constexpr CSize kPaneSize{200, 200};

} // namespace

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

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, CFormCommandView::GetThisClass(), kPaneSize, pContext))
        return FALSE;
    return m_wndSplitter.CreateView(0, 1, CRenderView::GetThisClass(), kPaneSize, pContext);
}

void CChildFrame::OnPaint()
{
    // The splitter and its panes cover the client area and paint themselves.
    CPaintDC dc(this);
}
