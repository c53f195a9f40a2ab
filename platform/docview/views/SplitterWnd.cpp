/*
 * Lays out a single row or column of views in a QSplitter and moves its divider and its active
 * pane. CreateStatic fixes the grid and has to succeed before CreateView can fill it pane by pane.
 * The layout rests on the sizes that the panes want: CreateView and the user's divider moves write
 * them, and RecalcLayout turns them into real sizes. The active pane is not stored here but asked
 * of the parent frame each time.
 */
#include "SplitterWnd.h"

#include "FrameWnd.h"
#include "SplitterKeyboardTracker.h"
#include "View.h"

#include <QSplitter>
#include <algorithm>

namespace {

// How far one arrow key moves the divider, in pixels.
constexpr int kKeyboardStep = 8;

} // namespace

std::vector<MessageMapEntry> CSplitterWnd::MessageEntries()
{
    return {
        msg::create(&CSplitterWnd::OnCreate),
        msg::size(&CSplitterWnd::OnSize),
        msg::destroy(&CSplitterWnd::OnDestroy),
    };
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // A static splitter here divides in one direction only.
    if (m_hWnd || !pParentWnd || nRows < 1 || nCols < 1 || (nRows > 1 && nCols > 1) || nRows * nCols > 16)
        return FALSE;
    // Set before Create, because CreateWidget reads the row count to choose the splitter's
    // orientation.
    m_nRows = nRows;
    m_nCols = nCols;
    m_wantedSizes.assign(size_t(nRows * nCols), 0);
    return Create(nullptr, dwStyle, CRect{}, pParentWnd, nID);
}

QWidget* CSplitterWnd::CreateWidget(const CREATESTRUCT& cs)
{
    return new QSplitter(m_nRows > 1 ? Qt::Vertical : Qt::Horizontal, cs.pParent ? cs.pParent->ClientWidget() : nullptr);
}

int CSplitterWnd::OnCreate(LPCREATESTRUCT)
{
    // Qt emits this when a divider is moved, not on setSizes, so RecalcLayout never overwrites the
    // wanted sizes with squeezed ones.
    QObject::connect(Splitter(), &QSplitter::splitterMoved, Splitter(), [this] { KeepPaneSizes(); });
    return 0;
}

void CSplitterWnd::OnDestroy()
{
    QObject::disconnect(Splitter(), &QSplitter::splitterMoved, nullptr, nullptr);
    Default();
}

QSplitter* CSplitterWnd::Splitter() const
{
    return static_cast<QSplitter*>(m_hWnd);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit,
                              CCreateContext* pContext)
{
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col))
        return FALSE;
    auto* view = dynamic_cast<CWnd*>(pViewClass ? pViewClass->CreateObject() : nullptr);
    if (!view)
        return FALSE;
    // A view whose creation fails has destroyed and deleted itself on the way out.
    if (!view->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect{0, 0, sizeInit.cx, sizeInit.cy}, this,
                      IdFromRowCol(row, col), pContext))
        return FALSE;
    const int index = row * m_nCols + col;
    // With Ignored, the view's size hints set no lower limit on its pane.
    view->m_hWnd->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Splitter()->insertWidget(std::min(index, Splitter()->count()), view->m_hWnd);
    Splitter()->setCollapsible(Splitter()->indexOf(view->m_hWnd), false);
    m_wantedSizes[size_t(index)] = m_nRows > 1 ? sizeInit.cy : sizeInit.cx;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    Default();
    RecalcLayout();
}

// Works from the wanted sizes, not the present ones, so a pane squeezed by a small window grows
// back with it. With 492 pixels left after the dividers and panes wanting 200, 400 and 100, they
// get 200, 292 and 0.
void CSplitterWnd::RecalcLayout()
{
    QSplitter* splitter = Splitter();
    if (!splitter || splitter->count() == 0)
        return;
    const bool across = splitter->orientation() == Qt::Horizontal;
    int room = (across ? splitter->width() : splitter->height()) - splitter->handleWidth() * (splitter->count() - 1);
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i) {
        const bool last = i == splitter->count() - 1;
        const int size = last ? std::max(room, 0) : std::clamp(m_wantedSizes[size_t(i)], 0, std::max(room, 0));
        sizes.append(size);
        room -= size;
    }
    splitter->setSizes(sizes);
}

void CSplitterWnd::KeepPaneSizes()
{
    // Both bounds count: the splitter holds fewer widgets than the grid has panes until all the
    // views are made.
    const QList<int> sizes = Splitter()->sizes();
    for (int i = 0; i < sizes.size() && i < int(m_wantedSizes.size()); ++i)
        m_wantedSizes[size_t(i)] = sizes[i];
}

CView* CSplitterWnd::GetActivePane() const
{
    CFrameWnd* frame = GetParentFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    if (!view)
        return nullptr;
    for (int i = 0; i < PaneCount(); ++i)
        if (GetPane(i / m_nCols, i % m_nCols) == view)
            return view;
    return nullptr;
}

BOOL CSplitterWnd::CanActivateNext(BOOL) const
{
    // The direction is ignored because ActivateNext wraps round at both ends.
    return GetActivePane() != nullptr && PaneCount() > 1;
}

void CSplitterWnd::ActivateNext(BOOL bPrev)
{
    CView* active = GetActivePane();
    CFrameWnd* frame = GetParentFrame();
    if (!active || !frame)
        return;
    int index = 0;
    while (index < PaneCount() && GetPane(index / m_nCols, index % m_nCols) != active)
        ++index;
    // Going back is a step of count - 1 modulo the count, which keeps the index from turning
    // negative: of 3 panes, from 0 it tries 2, then 1. Panes without a view are passed over.
    const int step = bPrev ? PaneCount() - 1 : 1;
    for (int tried = 1; tried < PaneCount(); ++tried) {
        const int next = (index + step * tried) % PaneCount();
        if (auto* view = dynamic_cast<CView*>(GetPane(next / m_nCols, next % m_nCols))) {
            frame->SetActiveView(view);
            return;
        }
    }
}

BOOL CSplitterWnd::DoKeyboardSplit()
{
    if (m_pTracker || !m_hWnd || Splitter()->count() < 2)
        return FALSE;
    m_pTracker = new SplitterKeyboardTracker(Splitter(), kKeyboardStep, [this](bool bKept) {
        m_pTracker = nullptr;
        // When the move is given up, the wanted sizes stay as they were.
        if (bKept)
            KeepPaneSizes();
        if (CView* active = GetActivePane())
            active->SetFocus();
    });
    return TRUE;
}
