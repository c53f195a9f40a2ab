#pragma once

#include "PrintRequest.h"
#include "Wnd.h"

class CDC;
class CDocument;
class CPrintInfo;
class CCmdUI;
class CSplitterWnd;

// A view: a child window that shows its document inside a frame.
class CView : public FrameworkClass<CView, CWnd, "CView"> {
public:
    static std::vector<MessageMapEntry> MessageEntries();

    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // Its document's title.
    QString GetAccessibleName() const override;

    virtual void OnInitialUpdate();
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // The splitter whose pane this view is, if any.
    CSplitterWnd* GetParentSplitter() const;
    // Routes a command to the view, then to its document.
    BOOL OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    friend class CDocument;
    virtual void OnDraw(CDC* pDC) = 0;

    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The print dialog for Print; for direct printing what a print-to names, else the run's
    // printer, as for preview.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // Print and print direct, as the request asks; what came of it goes back in the request.
    void OnFilePrint(PrintRequest& request);
    void OnFilePrintPreview();

    QWidget* CreateWidget(const CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnInitialUpdateMessage();
    void PostNcDestroy() override;
    // Split: the divider of the view's splitter moves by keyboard; Next and Previous Pane.
    void OnSplitCmd();
    void OnUpdateSplitCmd(CCmdUI* pCmdUI);
    void OnNextPaneCmd(UINT nID);
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);

    CDocument* m_pDocument = nullptr;
};
