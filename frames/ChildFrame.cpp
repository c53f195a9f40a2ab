#include "frames/ChildFrame.h"

#include "panel/FormCommandView.h"
#include "platform/window/PaintDC.h"
#include "view/RenderView.h"

namespace {

// The size that both panes are created with; the panel keeps its width, the view takes the rest.
constexpr CSize kPaneSize{200, 200};

} // namespace

std::vector<MessageMapEntry> CChildFrame::MessageEntries()
{
    return {
        msg::paint(&CChildFrame::OnPaint),
    };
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
