#include "DirectPrint.h"

#include "AfxRes.h"
#include "DocManager.h"
#include "Document.h"
#include "FrameWnd.h"
#include "PrintRequest.h"
#include "View.h"
#include "WinApp.h"

DirectPrint::DirectPrint(CWinApp& app) : m_app(app) {}

CDocument* DirectPrint::PrintFile(const QString& path, PrintRequest& request)
{
    CDocument* doc = m_app.DocManager()->OpenDocumentFile(path);
    if (!doc || !m_app.m_pMainWnd)
        return doc;
    // The command goes to the active view of the document's window. A window that has just
    // opened may have a view active that does not print; the one that prints takes its place,
    // so that a print run prints rather than end having done nothing.
    if (const std::vector<CFrameWnd*> frames = doc->GetFrames(); !frames.empty()) {
        CFrameWnd* frame = frames.front();
        frame->ActivateFrame();
        CView* active = frame->GetActiveView();
        if (!active || !active->FindMessageEntry(WM_COMMAND, CN_COMMAND, ID_FILE_PRINT_DIRECT))
            for (CView* view : frame->GetViews())
                if (view->FindMessageEntry(WM_COMMAND, CN_COMMAND, ID_FILE_PRINT_DIRECT)) {
                    frame->SetActiveView(view);
                    break;
                }
    }
    // Routed like any command from the main window, the request travelling with it.
    m_app.m_pMainWnd->OnCmdMsg(ID_FILE_PRINT_DIRECT, CN_COMMAND, &request, nullptr);
    return doc;
}
