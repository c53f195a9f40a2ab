#include "View.h"

#include "CmdUI.h"
#include "CommandLineInfo.h"
#include "CreateContext.h"
#include "DC.h"
#include "Document.h"
#include "FrameWnd.h"
#include "PaintDC.h"
#include "PrintFileOutput.h"
#include "PrintInfo.h"
#include "PrintQueue.h"
#include "SplitterWnd.h"
#include "ViewWidget.h"
#include "WinApp.h"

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

// Whether the printer of the job can print; when not, the application hears why.
bool CanPrintOn(const QPrinter& printer, const QString& printerName)
{
    if (PrintsIntoFile(printer))
        return true;
    if (const std::optional<QString> problem = PrintQueue::ProblemOf(printerName)) {
        if (CWinApp* app = AfxGetApp())
            app->OnPrintFailed(printerName, *problem);
        return false;
    }
    return true;
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    QPrinter& printer = *pInfo->m_pPrinter;
    if (m_pDocument)
        printer.setDocName(m_pDocument->GetTitle());
    CWinApp* app = AfxGetApp();
    const CCommandLineInfo* command = app ? app->m_pCmdInfo : nullptr;
    if (pInfo->m_bDirect && command && command->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        // A print-to names its printer; a port that is an absolute path prints into that file (a
        // port that starts with ":" is none, though QFileInfo takes it for a resource's path).
        pInfo->m_strPrinterName = command->m_strPrinterName;
        if (command->m_strPortName.startsWith(QLatin1Char('/'))) {
            pInfo->m_strPrinterName = command->m_strPortName;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(command->m_strPortName);
            return TRUE;
        }
        if (!CanPrintOn(printer, pInfo->m_strPrinterName))
            return FALSE;
        printer.setPrinterName(pInfo->m_strPrinterName);
        return TRUE;
    }
    if (app)
        app->PrinterSetup().ApplyTo(printer);
    pInfo->m_strPrinterName = printer.printerName();
    if (pInfo->m_bPreview)
        return TRUE;
    if (pInfo->m_bDirect)
        return CanPrintOn(printer, pInfo->m_strPrinterName);
    QPrintDialog dialog(&printer, AfxGetDialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    pInfo->m_strPrinterName = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    return CanPrintOn(printer, pInfo->m_strPrinterName);
}

namespace {

// The print loop: one page unless the view set a page count, each page drawn by the view.
// Why the job failed, or nothing.
std::optional<QString> PrintPages(QPrinter* printer, CPrintInfo& info, const std::function<void(CDC*)>& draw)
{
    CDC dc(printer);
    // Opened before anything is drawn: a page is printed even when nothing is drawn on it.
    if (!dc.Painter()->isActive())
        return QStringLiteral("the printer could not be opened");
    const UINT lastPage = info.m_nMaxPage ? info.m_nMaxPage : 1;
    for (info.m_nCurPage = 1; info.m_nCurPage <= lastPage; ++info.m_nCurPage) {
        if (info.m_nCurPage > 1)
            printer->newPage();
        draw(&dc);
    }
    dc.Painter()->end();
    return printer->outputFormat() == QPrinter::NativeFormat ? PrintQueue::RefusalOfLastJob() : std::nullopt;
}

} // namespace

void CView::OnFilePrint()
{
    CPrintInfo info;
    info.m_bDirect = CurrentCommand() == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info))
        return;
    QPrinter& printer = *info.m_pPrinter;
    std::optional<PrintFileOutput> file;
    if (PrintsIntoFile(printer))
        file.emplace(printer);
    std::optional<QString> problem = file ? file->Problem() : std::nullopt;
    if (!problem) {
        CDC setupDC(nullptr);
        OnBeginPrinting(&setupDC, &info);
        problem = PrintPages(&printer, info, [this](CDC* dc) { OnDraw(dc); });
        OnEndPrinting(&setupDC, &info);
        if (!problem && file)
            problem = file->Commit();
    }
    if (problem)
        if (CWinApp* app = AfxGetApp())
            app->OnPrintFailed(info.m_strPrinterName, *problem);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog preview(info.m_pPrinter.get(), AfxGetDialogParent());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &info](QPrinter* printer) {
        CDC setupDC(nullptr);
        OnBeginPrinting(&setupDC, &info);
        PrintPages(printer, info, [this](CDC* dc) { OnDraw(dc); });
        OnEndPrinting(&setupDC, &info);
    });
    preview.exec();
}
