/*
 * Connects a view to its document, its frame and the printer. Creation attaches the view to the
 * document, activation goes through the parent frame, and commands the view leaves unhandled go on
 * to the document. Screen, paper and preview all draw through OnDraw. Printing runs in a fixed
 * order: OnPreparePrinting, OnBeginPrinting, the page loop, OnEndPrinting.
 */
#include "View.h"

#include "CmdUI.h"
#include "CommandLineInfo.h"
#include "CreateContext.h"
#include "DC.h"
#include "Document.h"
#include "FrameWnd.h"
#include "PaintDC.h"
#include "PrintInfo.h"
#include "SplitterWnd.h"
#include "ViewWidget.h"
#include "WinApp.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <functional>

std::vector<MessageMapEntry> CView::MessageEntries()
{
    return {
        msg::create(&CView::OnCreate),
        msg::destroy(&CView::OnDestroy),
        msg::paint(&CView::OnPaint),
        msg::mouseActivate(&CView::OnMouseActivate),
        msg::initialUpdate(&CView::OnInitialUpdateMessage),
        msg::command(ID_WINDOW_SPLIT, &CView::OnSplitCmd),
        msg::updateCommandUI(ID_WINDOW_SPLIT, &CView::OnUpdateSplitCmd),
        msg::commandRange(ID_NEXT_PANE, ID_PREV_PANE, &CView::OnNextPaneCmd),
        msg::updateCommandUIRange(ID_NEXT_PANE, ID_PREV_PANE, &CView::OnUpdateNextPaneMenu),
    };
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

QString CView::GetAccessibleName() const
{
    return m_pDocument ? m_pDocument->GetTitle() : QString();
}

QWidget* CView::CreateWidget(const CREATESTRUCT& cs)
{
    return new ViewWidget(cs.pParent ? cs.pParent->ClientWidget() : nullptr);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    // The creation parameter is taken to be a CCreateContext whenever it is not null, so a creator
    // must pass nothing else there.
    if (auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams); context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must let go of the active view here, since PostNcDestroy deletes the object
    // afterwards.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    Default();
}

void CView::PostNcDestroy()
{
    // The view owns itself, so it must be allocated with new and not used once its window is gone.
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    // The default handling decides first: when it answers MA_NOACTIVATE, the frame's active view
    // stays as it is.
    const int result = int(Default());
    if (result == MA_NOACTIVATE)
        return result;
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
    return result;
}

void CView::OnInitialUpdateMessage()
{
    OnInitialUpdate();
}

void CView::OnInitialUpdate()
{
    Invalidate(FALSE);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    if (bActivate)
        SetFocus();
}

BOOL CView::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view's own handlers come first, so a command handled here never reaches the document.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CSplitterWnd* CView::GetParentSplitter() const
{
    return dynamic_cast<CSplitterWnd*>(GetParent());
}

void CView::OnSplitCmd()
{
    if (CSplitterWnd* splitter = GetParentSplitter())
        splitter->DoKeyboardSplit();
}

void CView::OnUpdateSplitCmd(CCmdUI* pCmdUI)
{
    CSplitterWnd* splitter = GetParentSplitter();
    pCmdUI->Enable(splitter && !splitter->IsTracking());
}

void CView::OnNextPaneCmd(UINT nID)
{
    // One handler serves both commands; the argument is true for the previous pane.
    if (CSplitterWnd* splitter = GetParentSplitter())
        splitter->ActivateNext(nID == ID_PREV_PANE);
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI)
{
    CSplitterWnd* splitter = GetParentSplitter();
    pCmdUI->Enable(splitter && splitter->CanActivateNext(pCmdUI->m_nID == ID_PREV_PANE));
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    QPrinter& printer = *pInfo->m_pPrinter;
    // A print-to run names its printer; a port that is a file's path prints into that file.
    CWinApp* app = AfxGetApp();
    if (pInfo->m_bDirect && app && app->m_pCmdInfo && app->m_pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        pInfo->m_strPrinterName = app->m_pCmdInfo->m_strPrinterName;
        // An absolute port name such as /tmp/out.pdf selects PDF output to that file, while a
        // relative one is ignored.
        if (QFileInfo(app->m_pCmdInfo->m_strPortName).isAbsolute()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(app->m_pCmdInfo->m_strPortName);
        }
    }
    // Skipped when printing to a file, because setting a valid printer name switches QPrinter back
    // from PDF to its native format.
    if (!pInfo->m_strPrinterName.isEmpty() && printer.outputFileName().isEmpty())
        printer.setPrinterName(pInfo->m_strPrinterName);
    // Direct printing and preview show no dialog; the printer's validity alone decides.
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return printer.isValid();
    QPrintDialog dialog(&printer, AfxGetDialogParent());
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// The print loop: one page unless the view set a page count, each page drawn by the view.
// FALSE when the printer cannot be printed on.
bool PrintPages(QPrinter* printer, CPrintInfo& info, const std::function<void(CDC*)>& draw)
{
    CDC dc(printer);
    // Opened before anything is drawn: a page is printed even when nothing is drawn on it.
    if (!dc.Painter()->isActive())
        return false;
    // A count of 0 means one page. With 3, pages 1 to 3 are drawn and newPage runs twice, before
    // pages 2 and 3. The count is read once, so it must be set before the loop, in
    // OnPreparePrinting or OnBeginPrinting.
    const UINT lastPage = info.m_nMaxPage ? info.m_nMaxPage : 1;
    for (info.m_nCurPage = 1; info.m_nCurPage <= lastPage; ++info.m_nCurPage) {
        if (info.m_nCurPage > 1)
            printer->newPage();
        draw(&dc);
    }
    return true;
}

} // namespace

void CView::OnFilePrint()
{
    CPrintInfo info;
    info.m_bDirect = CurrentCommand() == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info))
        return;
    // OnBeginPrinting and OnEndPrinting get a context without a printer, as the real one exists
    // only inside PrintPages.
    CDC setupDC(nullptr);
    OnBeginPrinting(&setupDC, &info);
    const bool printed = PrintPages(info.m_pPrinter.get(), info, [this](CDC* dc) { OnDraw(dc); });
    // Runs even when no page could be printed, so that it always pairs with OnBeginPrinting.
    OnEndPrinting(&setupDC, &info);
    if (!printed)
        if (CWinApp* app = AfxGetApp())
            app->OnPrintFailed(info.m_pPrinter->printerName());
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog preview(info.m_pPrinter.get(), AfxGetDialogParent());
    // The preview may ask for its pages more than once, and each request runs the whole sequence
    // on the same info, with the page number starting at 1 again. Capturing info by reference
    // holds because exec returns before info goes out of scope.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &info](QPrinter* printer) {
        CDC setupDC(nullptr);
        OnBeginPrinting(&setupDC, &info);
        PrintPages(printer, info, [this](CDC* dc) { OnDraw(dc); });
        OnEndPrinting(&setupDC, &info);
    });
    preview.exec();
}
