#pragma once

#include "AfxRes.h"
#include "CSize.h"
#include "Wnd.h"

#include <vector>

class CView;
class QSplitter;
class SplitterKeyboardTracker;

// A static splitter (QSplitter): one row of columns or one column of rows, each pane a view made
// once and kept for the splitter's life. Pane (row, column) carries the identifier
// AFX_IDW_PANE_FIRST + 16 x row + column. Every pane but the last keeps the size it wants as far as
// the room allows; the last takes what remains after the dividers. No pane has a minimum size.
class CSplitterWnd : public FrameworkClass<CSplitterWnd, CWnd, "CSplitterWnd"> {
public:
    static std::vector<MessageMapEntry> MessageEntries();

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the pane at (row, col) a view of pViewClass on the context's document; sizeInit gives
    // the size that the pane wants, in pixels.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit,
                            CCreateContext* pContext);
    CWnd* GetPane(int row, int col) const;
    UINT IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + 16 * row + col; }
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }

    // The active view of the frame when it is one of these panes.
    CView* GetActivePane() const;
    BOOL CanActivateNext(BOOL bPrev = FALSE) const;
    // Makes the next (or previous) pane the active view.
    void ActivateNext(BOOL bPrev = FALSE);

    // Starts moving the first divider from the keyboard; FALSE when it is being moved already.
    BOOL DoKeyboardSplit();
    bool IsTracking() const { return m_pTracker != nullptr; }

    // Lays the panes out in the splitter's present size.
    void RecalcLayout();

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();

private:
    QSplitter* Splitter() const;
    int PaneCount() const { return m_nRows * m_nCols; }
    // Keeps the sizes that the user gave the panes as the sizes that they want.
    void KeepPaneSizes();

    int m_nRows = 0;
    int m_nCols = 0;
    // Wanted size of each pane along the split, in pixels.
    std::vector<int> m_wantedSizes;
    SplitterKeyboardTracker* m_pTracker = nullptr;
};
