#include "View.h"

#include "CmdUI.h"
#include "CreateContext.h"
#include "DC.h"
#include "Document.h"
#include "FrameWnd.h"
#include "FrameworkStrings.h"
#include "PageLayoutKeeper.h"
#include "PaintDC.h"
#include "PrintFileOutput.h"
#include "PrintInfo.h"
#include "PrintQueue.h"
#include "PrintRequest.h"
#include "PrinterSettings.h"
#include "Resources.h"
#include "SpoolerCall.h"
#include "SplitterWnd.h"
#include "ViewWidget.h"
#include "WinApp.h"

#include <QAction>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <algorithm>
#include <functional>
#include <memory>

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
    if (auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams); context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    Default();
}

void CView::PostNcDestroy()
{
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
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

namespace {

// Whether the job is printed into a PDF file rather than through a print queue.
bool PrintsIntoFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// The name that messages give the job's destination: the file it prints into, or its printer.
QString DestinationOf(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

// Whether finishing the job hands it to the spooler: print preview draws into pictures instead.
bool HandsJobToSpooler(QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.paintEngine()->type() != QPaintEngine::Picture;
}

void ReportFailure(const QString& printerName, const QString& reason)
{
    if (CWinApp* app = AfxGetApp())
        app->OnPrintFailed(printerName, reason);
}

// Whether a spooler call answered; when its time ran out the application hears so, and a wait
// that the user or the run's end cancelled says nothing.
bool Answered(SpoolerCall::Outcome outcome, const QString& printerName)
{
    if (outcome == SpoolerCall::Outcome::timedOut)
        ReportFailure(printerName, AfxLoadString(AFX_IDS_SPOOLER_NO_ANSWER).arg(SpoolerCall::kTimeLimitSeconds));
    return outcome == SpoolerCall::Outcome::answered;
}

// Whether the queue takes the job now; when not, the application hears why.
bool CanPrintOn(const QString& printerName)
{
    auto problem = std::make_shared<std::optional<QString>>();
    if (!Answered(SpoolerCall::Run([problem, printerName] { *problem = PrintQueue::ProblemOf(printerName); }), printerName))
        return false;
    if (*problem)
        ReportFailure(printerName, **problem);
    return !*problem;
}

// A job's printer as a spooler call has made it, and why its queue cannot take the job.
struct PreparedPrinter {
    std::shared_ptr<QPrinter> printer;
    QString printerName;
    std::optional<QString> problem;
};

// Runs as a spooler call: Qt asks the spooler for the default queue as it makes a printer and for
// a queue's driver as it points one at it. A direct print asks in the same call whether the queue
// takes jobs.
void PreparePrinter(PreparedPrinter& prepared, const std::optional<PrintTarget>& target, const PrinterSettings& setup,
                    const QString& docName, bool direct)
{
    // A print into a file has nothing to ask the spooler.
    if (target && target->PrintsIntoFile())
        PrintQueue::TurnThreadAwayFromSpooler();
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(docName);
    if (target && target->PrintsIntoFile()) {
        prepared.printerName = target->port;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(target->port);
    } else if (target) {
        prepared.printerName = target->printer;
        prepared.problem = PrintQueue::ProblemOf(target->printer);
        if (!prepared.problem)
            printer->setPrinterName(target->printer);
    } else {
        setup.ApplyTo(*printer);
        prepared.printerName = printer->printerName();
        if (direct)
            prepared.problem = PrintQueue::ProblemOf(prepared.printerName);
    }
    prepared.printer = printer;
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    const std::optional<PrintTarget> target = pInfo->m_bDirect ? pInfo->m_printTo : std::nullopt;
    const CWinApp* app = AfxGetApp();
    const PrinterSettings setup = app ? app->PrinterSetup() : PrinterSettings{};
    const QString docName = m_pDocument ? m_pDocument->GetTitle() : QString();
    const bool direct = pInfo->m_bDirect;
    auto prepared = std::make_shared<PreparedPrinter>();
    const SpoolerCall::Outcome outcome = SpoolerCall::Run(
        [prepared, target, setup, docName, direct] { PreparePrinter(*prepared, target, setup, docName, direct); });
    const QString askedFor = !target ? setup.printerName : target->PrintsIntoFile() ? target->port : target->printer;
    if (!Answered(outcome, askedFor))
        return FALSE;
    pInfo->m_pPrinter = prepared->printer;
    pInfo->m_strPrinterName = prepared->printerName;
    if (prepared->problem) {
        ReportFailure(pInfo->m_strPrinterName, *prepared->problem);
        return FALSE;
    }
    if (pInfo->m_bPreview || pInfo->m_bDirect)
        return TRUE;
    QPrinter& printer = *pInfo->m_pPrinter;
    QPrintDialog dialog(&printer, AfxGetDialogParent());
    PageLayoutKeeper keeper(printer, &dialog);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    pInfo->m_strPrinterName = DestinationOf(printer);
    return PrintsIntoFile(printer) || CanPrintOn(pInfo->m_strPrinterName);
}

namespace {

// What came of the print loop: whether the spooler answered as the job was handed to it, and why
// the job failed, if it did.
struct PagesOutcome {
    SpoolerCall::Outcome spooler = SpoolerCall::Outcome::answered;
    std::optional<QString> problem;
};

// The print loop: one page unless the view set a page count, each page drawn by the view, then
// the document handed to the spooler (a spooler call, which keeps the printer and its painter for
// as long as it runs).
PagesOutcome PrintPages(CPrintInfo& info, const std::function<void(CDC*)>& draw)
{
    const std::shared_ptr<QPrinter> printer = info.m_pPrinter;
    auto dc = std::make_shared<CDC>(printer.get());
    // Opened before anything is drawn: a page is printed even when nothing is drawn on it.
    if (!dc->Painter()->isActive())
        return {SpoolerCall::Outcome::answered, AfxLoadString(AFX_IDS_PRINTER_NOT_OPENED)};
    const UINT lastPage = info.m_nMaxPage ? info.m_nMaxPage : 1;
    for (info.m_nCurPage = 1; info.m_nCurPage <= lastPage; ++info.m_nCurPage) {
        if (info.m_nCurPage > 1)
            printer->newPage();
        draw(dc.get());
    }
    if (!HandsJobToSpooler(*printer)) {
        dc->Painter()->end();
        return {};
    }
    auto refusal = std::make_shared<std::optional<QString>>();
    // The spooler's last error is the calling thread's: read on the thread that handed the job over.
    const SpoolerCall::Outcome outcome = SpoolerCall::Run([printer, dc, refusal] {
        dc->Painter()->end();
        *refusal = PrintQueue::RefusalOfLastJob();
    });
    return {outcome, outcome == SpoolerCall::Outcome::answered ? *refusal : std::nullopt};
}

// Whether the pages went out; when not, the application hears why, unless the wait for the
// spooler was cancelled.
bool Printed(const PagesOutcome& outcome, const QString& printerName)
{
    if (!Answered(outcome.spooler, printerName))
        return false;
    if (outcome.problem)
        ReportFailure(printerName, *outcome.problem);
    return !outcome.problem;
}

// Print preview's view of as many pages at once as the count says: 0 and 1 one page, 2 facing
// pages, more all pages. The toolbar's own buttons set it, so that they show it.
void ShowPreviewPages(QPrintPreviewDialog& preview, UINT count)
{
    const char* mode = count <= 1 ? "singleModeAction" : count == 2 ? "facingModeAction" : "overviewModeAction";
    if (auto* action = preview.findChild<QAction*>(QLatin1String(mode)))
        action->trigger();
}

// The number of pages that the preview shows at once.
UINT PreviewPagesShown(const QPrintPreviewWidget& pages)
{
    switch (pages.viewMode()) {
    case QPrintPreviewWidget::SinglePageView:
        return 1;
    case QPrintPreviewWidget::FacingPagesView:
        return 2;
    case QPrintPreviewWidget::AllPagesView:
        break;
    }
    return UINT(std::max(pages.pageCount(), 1));
}

} // namespace

void CView::OnFilePrint(PrintRequest& request)
{
    request.SetOutcome(PrintRequest::Outcome::notPrinted);
    CPrintInfo info;
    info.m_bDirect = request.IsDirect();
    info.m_printTo = request.Target();
    if (!OnPreparePrinting(&info))
        return;
    QPrinter& printer = *info.m_pPrinter;
    std::optional<PrintFileOutput> file;
    if (PrintsIntoFile(printer))
        file.emplace(printer);
    PagesOutcome outcome{SpoolerCall::Outcome::answered, file ? file->Problem() : std::nullopt};
    if (!outcome.problem) {
        CDC setupDC(nullptr);
        OnBeginPrinting(&setupDC, &info);
        outcome = PrintPages(info, [this](CDC* dc) { OnDraw(dc); });
        OnEndPrinting(&setupDC, &info);
        if (!outcome.problem && file)
            outcome.problem = file->Commit();
    }
    if (Printed(outcome, info.m_strPrinterName))
        request.SetOutcome(PrintRequest::Outcome::printed);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    QPrinter& printer = *info.m_pPrinter;
    QPrintPreviewDialog preview(&printer, AfxGetDialogParent());
    PageLayoutKeeper keeper(printer, &preview);
    // Called for the preview's pages, and by its Print button to print them.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &info](QPrinter* target) {
        CDC setupDC(nullptr);
        OnBeginPrinting(&setupDC, &info);
        const PagesOutcome outcome = PrintPages(info, [this](CDC* dc) { OnDraw(dc); });
        OnEndPrinting(&setupDC, &info);
        Printed(outcome, DestinationOf(*target));
    });
    CWinApp* app = AfxGetApp();
    if (app)
        ShowPreviewPages(preview, app->m_nNumPreviewPages);
    preview.exec();
    if (const auto* pages = preview.findChild<QPrintPreviewWidget*>(); pages && app)
        app->KeepPreviewPageCount(PreviewPagesShown(*pages));
}
