/*
 * Turns command lines and shell requests into opened or printed documents and decides whether the
 * run goes on. Listen should come before ProcessCommandLine, since a "dde" run looks at the
 * server's state to choose between handing its request over and serving it here. Requests served
 * here, from the server or from the own command line, pass through one queue, which calls CarryOut
 * for them. The hidden-start flag links the two ends: ProcessRequestRun sets it, and CarryOut uses
 * it to close a program that was started just to print.
 */
#include "ShellCommands.h"

#include "AbsolutePath.h"
#include "AfxRes.h"
#include "ApplicationContext.h"
#include "CommandLineInfo.h"
#include "DirectPrint.h"
#include "DocManager.h"
#include "Document.h"
#include "FrameworkStrings.h"
#include "PrintRequest.h"
#include "Resources.h"
#include "ShellRequest.h"
#include "ShellRequestQueue.h"
#include "ShellRequestServer.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QCoreApplication>
#include <QWidget>
#include <cstdio>

namespace {

// Print direct on the run's printer, or on what a print-to names.
PrintRequest DirectPrintTo(const std::optional<PrintTarget>& target)
{
    // Without a target the request is made from the direct-print command id alone.
    return target ? PrintRequest(*target) : PrintRequest(ID_FILE_PRINT_DIRECT);
}

// A print-to that lacks its printer, driver or port is refused, and says so on stderr.
bool RefuseIncomplete(const QString& path, const PrintTarget& target)
{
    if (target.IsComplete())
        return false;
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(AfxFormatString1(AFX_IDP_PRINT_TO_INCOMPLETE, path)));
    return true;
}

// Only a print-to can be incomplete; for other verbs the test stops before the printer fields are
// looked at.
bool RefuseIncomplete(const ShellRequest& request)
{
    return request.verb == ShellRequest::printTo &&
           RefuseIncomplete(request.path, PrintTarget{request.printer, request.driver, request.port});
}

} // namespace

// The queue's callback captures this object, so its address must stay the same for as long as the
// queue lives.
ShellCommands::ShellCommands(CWinApp& app, DirectPrint& printer)
    : m_app(app), m_printer(printer),
      m_queue(std::make_unique<ShellRequestQueue>([this](const ShellRequest& request) { CarryOut(request); }))
{
}

// Defined here, where the queue and server types are complete, as their unique_ptr members need
// for deletion.
ShellCommands::~ShellCommands() = default;

BOOL ShellCommands::ProcessCommandLine(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            m_app.OnFileNew();
        return m_app.m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        if (!m_app.OpenDocumentFile(info.m_strFileName.toUtf8().constData())) {
            m_app.m_nExitCode = 1;
            return FALSE;
        }
        return TRUE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        m_app.m_nCmdShow = SW_HIDE;
        std::optional<PrintTarget> target;
        if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo)
            target = PrintTarget{info.m_strPrinterName, info.m_strDriverName, info.m_strPortName};
        // An incomplete target is refused before the file is opened. The document is left open
        // because the run ends right after.
        if ((target && RefuseIncomplete(info.m_strFileName, *target)) || !Print(info.m_strFileName, DirectPrintTo(target), false))
            m_app.m_nExitCode = 1;
        return FALSE;
    }
    case CCommandLineInfo::FileDDE:
        return ProcessRequestRun(info);
    case CCommandLineInfo::AppUnregister:
        m_app.UnregisterShellFileTypes();
        m_app.DeleteProfile();
        if (!info.m_bRunEmbedded)
            AfxMessageBox(AfxLoadString(AFX_IDP_UNREG_DONE), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return FALSE;
}

std::optional<QString> ShellCommands::RequestOf(const CCommandLineInfo& info)
{
    QStringList arguments = info.m_ddeArguments.mid(1);
    arguments.prepend(AfxAbsolutePath(info.m_strFileName));
    const std::optional<QString> request =
        ShellRequest::Format(info.m_ddeArguments.value(0, QStringLiteral("open")), arguments);
    // The formatted text is parsed back, so the completeness test sees the same fields that a
    // receiving program would read from it.
    const std::optional<ShellRequest> parsed = request ? ShellRequest::Parse(*request) : std::nullopt;
    if (!parsed || RefuseIncomplete(*parsed))
        return std::nullopt;
    return request;
}

BOOL ShellCommands::ProcessRequestRun(CCommandLineInfo& info)
{
    // Saved before it is replaced by SW_HIDE; ShowForRequest uses it when the first open request
    // arrives.
    m_startCmdShow = m_app.m_nCmdShow;
    m_app.m_nCmdShow = SW_HIDE;
    std::optional<QString> request;
    std::optional<ShellRequest> parsed;
    if (!info.m_strFileName.isEmpty()) {
        request = RequestOf(info);
        if (!request) {
            m_app.m_nExitCode = 1;
            return FALSE;
        }
        parsed = ShellRequest::Parse(*request);
    }
    // Tested ahead of the listening state, so that this run fails with exit code 1 even if it
    // carries no request.
    if (m_server && m_server->CurrentState() == ShellRequestServer::State::cannotServe) {
        m_app.m_nExitCode = 1;
        return FALSE; // nowhere to answer the shell; Listen has said why
    }
    if (m_server && !m_server->IsListening()) {
        if (!request)
            return FALSE; // another program answers the shell, and there is nothing to hand it
        // A refusal and a missing answer both fail the run; only servedHere leaves the switch and
        // goes on to the queue below.
        switch (m_server->HandOver(*request)) {
        case ShellRequestServer::Delivery::taken:
            return FALSE;
        case ShellRequestServer::Delivery::refused:
        case ShellRequestServer::Delivery::unanswered:
            m_app.m_nExitCode = 1;
            return FALSE;
        case ShellRequestServer::Delivery::servedHere:
            break;
        }
    }
    // Served here, once the start-up is over, the main window staying hidden until a request
    // to open shows it.
    m_hiddenForShell = true;
    // A run without a file has nothing to queue, and stays hidden while it waits for requests from
    // the server.
    if (parsed)
        m_queue->Add(*parsed);
    return TRUE;
}

void ShellCommands::Listen()
{
    m_server = std::make_unique<ShellRequestServer>(
        m_app.m_pszExeName, QString::fromLatin1(kTopic),
        [this](const QString& command) {
            const std::optional<ShellRequest> request = ShellRequest::Parse(command);
            // The answer is given before the work is done: true means queued, not opened or
            // printed. All reasons to refuse are therefore checked before Add, including a full
            // queue.
            if (!request || RefuseIncomplete(*request) || !m_queue->HasRoom())
                return false;
            m_queue->Add(*request);
            return true;
        });
    if (m_server->Listen() == ShellRequestServer::State::cannotServe)
        std::fprintf(stderr, "%s: the desktop's requests cannot be answered: %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(m_server->Problem()));
}

void ShellCommands::DropWaitingRequests()
{
    m_queue->Clear();
}

void ShellCommands::CarryOut(const ShellRequest& request)
{
    // Once the main window has gone, the run is ending and there is nothing to carry it out in.
    if (!m_app.m_pMainWnd)
        return;
    if (request.verb == ShellRequest::open) {
        ShowForRequest();
        m_app.DocManager()->OpenDocumentFile(request.path);
        return;
    }
    std::optional<PrintTarget> target;
    if (request.verb == ShellRequest::printTo)
        target = PrintTarget{request.printer, request.driver, request.port};
    const bool printed = Print(request.path, DirectPrintTo(target), true);
    // A program that the shell started for its print requests alone has done its work once no
    // other request that it took waits.
    CWnd* mainWnd = m_app.m_pMainWnd;
    // The window pointer is read again after printing and may be null by then. A visible window
    // means that the user has the program, so it is neither closed nor given a failing exit code.
    if (m_hiddenForShell && mainWnd && !mainWnd->IsWindowVisible()) {
        if (!printed)
            m_app.m_nExitCode = 1;
        // With three print requests waiting, the first two leave the window alone and the third
        // closes it. A failure in any of them stays in the exit code, since success does not reset
        // it.
        if (m_queue->IsEmpty())
            mainWnd->SendMessage(WM_CLOSE);
    }
}

// The request is taken by value and passed on by reference, so the outcome is recorded in this
// local copy and can still be read after the document has closed.
bool ShellCommands::Print(const QString& path, PrintRequest request, bool closeAfter)
{
    CDocument* doc = m_printer.PrintFile(path, request);
    if (!doc)
        return false;
    if (closeAfter)
        doc->OnCloseDocument();
    return request.GetOutcome() == PrintRequest::Outcome::printed;
}

void ShellCommands::ShowForRequest()
{
    CWnd* mainWnd = m_app.m_pMainWnd;
    if (!mainWnd || !mainWnd->m_hWnd)
        return;
    if (!mainWnd->IsWindowVisible()) {
        mainWnd->ShowWindow(m_hiddenForShell ? m_startCmdShow : m_app.m_nCmdShow);
        mainWnd->UpdateWindow();
    } else if (mainWnd->m_hWnd->isMinimized()) {
        mainWnd->ShowWindow(SW_RESTORE);
    }
    // Once shown, the program outlives its print requests, because CarryOut closes it only while
    // this flag is set.
    m_hiddenForShell = false;
    // A window that was asked to start minimized stays so and does not take the focus.
    if (!mainWnd->m_hWnd->isMinimized()) {
        mainWnd->m_hWnd->raise();
        mainWnd->m_hWnd->activateWindow();
    }
}
