/*
 * Runs a document/view application on Qt from process start to exit code. AfxWinMain builds the
 * QApplication and drives the CWinApp that AfxGetApp returns, so that object must already exist;
 * InitInstance decides between the message loop in Run and an immediate ExitInstance. Opening and
 * printing, whether asked for by a menu, the command line or a shell request, go through the
 * document manager, and settings go through the profile store that SetRegistryKey opens. Print
 * failure, a hidden start and the exit code are kept as members, because they are set in one call
 * and read in another, often across a message or the event loop.
 */
#include "WinApp.h"

#include "AfxRes.h"
#include "ColorDialog.h"
#include "CommandLineInfo.h"
#include "DocManager.h"
#include "DocTemplate.h"
#include "FrameworkStrings.h"
#include "CmdUI.h"
#include "Document.h"
#include "FrameWnd.h"
#include "ProfileStore.h"
#include "RecentFileList.h"
#include "ShellRegistration.h"
#include "ShellRequest.h"
#include "ShellRequestServer.h"
#include "View.h"
#include "Resources.h"
#include "TerminationSignals.h"
#include "Wnd.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

CWinApp* s_pApp = nullptr;

constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kRecentFileEntry = "File%d";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPreviewPagesEntry = "PreviewPages";
// Longest path shown in a recent-file menu entry.
constexpr int kRecentFileNameLength = 30;
constexpr const char* kShellTopic = "system";

// The registration of a template's document type; null when its strings name no file type.
std::optional<ShellRegistration> RegistrationOf(const CDocTemplate& docTemplate)
{
    ShellRegistration::FileType type;
    // The tests stop at the first string that is missing, so a template with a type id but no
    // extension, for example, yields no registration and both shell file type loops pass over it.
    if (!docTemplate.GetDocString(type.id, CDocTemplate::regFileTypeId) ||
        !docTemplate.GetDocString(type.name, CDocTemplate::regFileTypeName) ||
        !docTemplate.GetDocString(type.extension, CDocTemplate::filterExt))
        return std::nullopt;
    return ShellRegistration(type, QCoreApplication::applicationFilePath(), AfxLoadIcon(docTemplate.m_nIDResource));
}

} // namespace

CWinApp* AfxGetApp()
{
    return s_pApp;
}

// A null name falls back to the title in the string resources. The constructor also publishes the
// object through AfxGetApp, which AfxWinMain relies on before it calls anything on the
// application.
CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName ? QString::fromUtf8(lpszAppName) : AfxLoadString(AFX_IDS_APP_TITLE)),
      m_pDocManager(std::make_unique<CDocManager>()),
      m_pProfile(std::make_unique<ProfileStore>())
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    // The server's callbacks hold this object's address, so it goes before the other members are
    // destroyed.
    m_pShellServer.reset();
    // The pointer is cleared only while it still names this object, so destroying an older
    // instance leaves a newer one in place.
    if (s_pApp == this)
        s_pApp = nullptr;
}

std::vector<MessageMapEntry> CWinApp::MessageEntries()
{
    return {
        msg::command(ID_APP_EXIT, &CWinApp::OnAppExit),
        msg::commandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile),
        msg::updateCommandUIRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnUpdateRecentFileMenu),
    };
}

QWidget* CWinApp::MainWindowWidget() const
{
    return m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // After DeleteProfile nothing may be saved, or the settings just removed would be written
    // again.
    if (!m_bProfileRemoved)
        SaveStdProfileSettings();
    m_pProfile->Flush();
    return m_nExitCode;
}

int CWinApp::Run()
{
    m_bInMessageLoop = true;
    const int loopResult = QApplication::exec();
    m_bInMessageLoop = false;
    // A code set during the run wins over the loop's result: a failed print that left 1 still ends
    // with 1 when the loop returns 0, while a loop result of 3 counts when the member is 0.
    if (m_nExitCode == 0)
        m_nExitCode = loopResult;
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_pszRegistryKey = QString::fromUtf8(lpszRegistryKey);
    m_pszProfileName = m_pszAppName;
    // The store's path is made from the registry key and the profile name, so both are assigned
    // before it is opened. A later change of either name does not move the store by itself.
    m_pProfile->Open(ProfilePath());
}

QString CWinApp::ProfilePath() const
{
    return ProfileStore::PathOf(m_pszRegistryKey, m_pszProfileName);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // The stored value is signed and only converted on return, so a stored -1 arrives as the
    // largest UINT.
    return UINT(m_pProfile->ReadInt(QString::fromUtf8(lpszSection), QString::fromUtf8(lpszEntry), nDefault));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return m_pProfile->WriteInt(QString::fromUtf8(lpszSection), QString::fromUtf8(lpszEntry), nValue);
}

QString CWinApp::GetProfileString(const QString& section, const QString& entry, const QString& strDefault)
{
    return m_pProfile->ReadString(section, entry, strDefault);
}

BOOL CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    return m_pProfile->WriteString(section, entry, value);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // With a maximum of 0 no list is made. The pointer then stays null, and the methods that use
    // the recent files test for that and do nothing.
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FIRST, QString::fromLatin1(kRecentFileSection),
                                                              QString::fromLatin1(kRecentFileEntry), int(nMaxMRU));
        m_pRecentFileList->ReadList(*this);
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(*this);
    // Zero is also the default on loading, so it is not written; an entry already in the profile
    // keeps its value in that case.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kSettingsSection, kPreviewPagesEntry, int(m_nNumPreviewPages));
}

void CWinApp::AddToRecentFileList(const QString& pathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(pathName);
}

QStringList CWinApp::RecentFileMenuLabels() const
{
    if (!m_pRecentFileList)
        return {};
    return m_pRecentFileList->MenuLabels(QDir::currentPath(), kRecentFileNameLength);
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return;
    // The subtraction is unsigned, and the conversion to int turns an id one below the start into
    // -1, which the range test rejects. The same test rejects menu ids beyond the entries in use.
    const int index = int(nID - m_pRecentFileList->m_nStart);
    if (index < 0 || index >= m_pRecentFileList->Count())
        return;
    // The path is copied rather than referenced, since opening the file can reorder the list and
    // the path is still needed afterwards to find the entry.
    const QString path = (*m_pRecentFileList)[index];
    if (!m_pDocManager->OpenDocumentFile(path)) {
        // The list may have changed while the file was being opened: drop the entry by its path.
        for (int i = 0; i < m_pRecentFileList->Count(); ++i)
            if ((*m_pRecentFileList)[i] == path) {
                m_pRecentFileList->Remove(i);
                break;
            }
    }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pRecentFileList && m_pRecentFileList->Count() > 0);
}

void CWinApp::DeleteProfile()
{
    m_pProfile->Remove();
    // Tells ExitInstance to skip its save, which would bring the profile back.
    m_bProfileRemoved = true;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_pDocManager->OpenDocumentFile(QString::fromUtf8(lpszFileName));
}

void CWinApp::CloseAllDocuments()
{
    m_pDocManager->CloseAllDocuments();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // The first argument is the program's own name and is left out.
    rCmdInfo.ParseArguments(QCoreApplication::arguments().mid(1));
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command is routed first so that a handler in the message maps can take it; the
        // application's own OnFileNew is the fallback. Success is judged by whether a main window
        // exists afterwards.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName.toUtf8().constData())) {
            m_nExitCode = 1;
            return FALSE;
        }
        return TRUE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // Set before the file is opened, so that a window made for it starts hidden. A print run
        // returns FALSE even when it printed, because there is no loop to enter; the exit code
        // alone tells success from failure.
        m_nCmdShow = SW_HIDE;
        if (!PrintDocumentFile(rCmdInfo.m_strFileName, rCmdInfo) || m_bPrintFailed)
            m_nExitCode = 1;
        return FALSE;
    case CCommandLineInfo::FileDDE:
        return ProcessShellRequest(rCmdInfo);
    case CCommandLineInfo::AppUnregister:
        // File types are unregistered before the profile is deleted, and an embedded run leaves
        // out the message box that would wait for a user.
        UnregisterShellFileTypes();
        DeleteProfile();
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(AfxLoadString(AFX_IDP_UNREG_DONE), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return FALSE;
}

// Decides who serves a shell request: a program that already answers, or this one. FALSE means
// that this run is over, TRUE that it goes on into the message loop with its window hidden. The
// show command that was asked for is saved first, since it is overwritten with SW_HIDE and needed
// when the window finally appears.
BOOL CWinApp::ProcessShellRequest(CCommandLineInfo& rCmdInfo)
{
    m_nStartCmdShow = m_nCmdShow;
    m_nCmdShow = SW_HIDE;
    std::optional<QString> request;
    if (!rCmdInfo.m_strFileName.isEmpty()) {
        // The first argument is the verb and the file goes in front of the rest: V, A, B with a
        // file F becomes verb V with F, A, B. With no arguments the verb is "open" and the file
        // stands alone. The path is made absolute because the receiving program may run in another
        // directory.
        QStringList arguments = rCmdInfo.m_ddeArguments.mid(1);
        arguments.prepend(QFileInfo(rCmdInfo.m_strFileName).absoluteFilePath());
        request = ShellRequest::Format(rCmdInfo.m_ddeArguments.value(0, QStringLiteral("open")), arguments);
        if (!request) {
            m_nExitCode = 1;
            return FALSE;
        }
    }
    if (!m_pShellServer || !m_pShellServer->IsListening()) {
        if (!request)
            return FALSE; // another program answers the shell, and there is nothing to hand it
        const std::optional<bool> taken =
            ShellRequestServer::Send(m_pszExeName, QString::fromLatin1(kShellTopic), *request);
        // Three results are told apart: true means handed over, false means refused and gives exit
        // code 1, and no value lets the code go on to serve the request here.
        if (taken) {
            if (!*taken)
                m_nExitCode = 1;
            return FALSE;
        }
    }
    // Served here, once the start-up is over, the main window staying hidden until a request
    // to open shows it.
    m_bHiddenForShell = true;
    // A zero timer runs from the event loop, so the request waits until Run has started. Giving
    // the window's widget as context cancels the call if the widget is destroyed first.
    if (request && m_pMainWnd)
        QTimer::singleShot(0, m_pMainWnd->m_hWnd, [this, command = *request] { OnDDECommand(command); });
    return TRUE;
}

void CWinApp::EnableShellOpen()
{
    // A name set by the application beforehand is kept. Otherwise the program's file name up to
    // its last dot is used: "view.x.bin" gives "view.x".
    if (m_pszExeName.isEmpty())
        m_pszExeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The first callback only checks whether a command can be parsed, and the second carries it
    // out. Both take the raw text, so OnDDECommand parses it again.
    m_pShellServer = std::make_unique<ShellRequestServer>(
        m_pszExeName, QString::fromLatin1(kShellTopic),
        [](const QString& command) { return ShellRequest::Parse(command).has_value(); },
        [this](const QString& command) { OnDDECommand(command); });
    m_pShellServer->Listen();
}

// An open request shows the window and leaves the document open, while a print request closes its
// document afterwards. The result says whether the command was understood, not whether the file
// opened or printed.
BOOL CWinApp::OnDDECommand(const QString& command)
{
    const std::optional<ShellRequest> request = ShellRequest::Parse(command);
    if (!request)
        return FALSE;
    if (request->verb == ShellRequest::open) {
        ShowForShellRequest();
        m_pDocManager->OpenDocumentFile(request->path);
        return TRUE;
    }
    CCommandLineInfo info;
    info.m_strFileName = request->path;
    info.m_nShellCommand = CCommandLineInfo::FilePrint;
    if (request->verb == ShellRequest::printTo) {
        info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
        info.m_strPrinterName = request->printer;
        info.m_strDriverName = request->driver;
        info.m_strPortName = request->port;
    }
    CDocument* doc = PrintDocumentFile(request->path, info);
    if (doc)
        doc->OnCloseDocument();
    // A program that the shell started for this request alone has done its work.
    if (m_bHiddenForShell && m_pMainWnd && !m_pMainWnd->IsWindowVisible()) {
        // The code is set before WM_CLOSE, which starts the end of the run. A null document is
        // tested first because the print flag is reset only once a file has opened.
        if (!doc || m_bPrintFailed)
            m_nExitCode = 1;
        m_pMainWnd->SendMessage(WM_CLOSE);
    }
    return TRUE;
}

void CWinApp::ShowForShellRequest()
{
    CWnd* mainWnd = m_pMainWnd;
    if (!mainWnd || !mainWnd->m_hWnd)
        return;
    if (!mainWnd->IsWindowVisible()) {
        // A window still hidden for the shell appears the way the command line first asked, not
        // with the SW_HIDE that replaced it.
        mainWnd->ShowWindow(m_bHiddenForShell ? m_nStartCmdShow : m_nCmdShow);
        mainWnd->UpdateWindow();
    } else if (mainWnd->m_hWnd->isMinimized()) {
        mainWnd->ShowWindow(SW_RESTORE);
    }
    // From here on the program belongs to the user, and a later print request no longer closes it.
    m_bHiddenForShell = false;
    if (!mainWnd->m_hWnd->isMinimized()) {
        mainWnd->m_hWnd->raise();
        mainWnd->m_hWnd->activateWindow();
    }
}

// Returns the document whenever the file opened, even if nothing was printed; the caller has to
// look at m_bPrintFailed as well.
CDocument* CWinApp::PrintDocumentFile(const QString& path, CCommandLineInfo& info)
{
    CDocument* doc = m_pDocManager->OpenDocumentFile(path);
    if (!doc || !m_pMainWnd)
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
    // Cleared just before the command is sent, so that a failure left by an earlier print does not
    // count against this one.
    m_bPrintFailed = false;
    CCommandLineInfo* outer = m_pCmdInfo;
    // The print handlers find the request through this pointer while the message is being handled.
    // It may refer to a local object of the caller, so the previous value is put back before
    // returning; that also keeps nested prints apart.
    m_pCmdInfo = &info;
    m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    m_pCmdInfo = outer;
    return doc;
}

void CWinApp::OnPrintFailed(const QString& printerName)
{
    // An empty name stands for the default printer. The message goes to stderr, which also works
    // in a print run whose window is hidden.
    const QString printer = printerName.isEmpty() ? QStringLiteral("the default printer") : printerName;
    std::fprintf(stderr, "%s: nothing could be printed on %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(printer));
    m_bPrintFailed = true;
}

void CWinApp::RegisterShellFileTypes(BOOL)
{
    // Templates without a complete file type are passed over. The BOOL argument has no effect.
    for (const auto& docTemplate : m_pDocManager->GetTemplates())
        if (std::optional<ShellRegistration> registration = RegistrationOf(*docTemplate))
            registration->Register();
}

void CWinApp::UnregisterShellFileTypes()
{
    for (const auto& docTemplate : m_pDocManager->GetTemplates())
        if (std::optional<ShellRegistration> registration = RegistrationOf(*docTemplate))
            registration->Unregister();
}

void CWinApp::OnFileNew()
{
    m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup()
{
    QPrinter printer;
    QPageSetupDialog dialog(&printer, AfxGetDialogParent());
    dialog.exec();
}

void CWinApp::OnAppExit()
{
    // Leaving by the menu takes the same way as closing the main window, so the window's own close
    // handling applies.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void AfxPostQuitMessage(int nExitCode)
{
    // Qt's exit outside a running loop would make every later nested loop return at once.
    CWinApp* app = AfxGetApp();
    if (app && app->InMessageLoop())
        QCoreApplication::exit(nExitCode);
}

int AfxWinMain(int argc, char** argv)
{
    // The OpenGL binding is GLX: ask for X11 (XWayland on a Wayland session) unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The platform variable has to be set before this line, because Qt picks its platform plugin
    // while the application object is constructed.
    QApplication application(argc, argv);
    // Hidden windows are normal here, so Qt must not end the loop on its own when the last visible
    // one closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A start-up that was waiting on its message ends the run by itself.
    TerminationSignals terminationSignals([] {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd && app->InMessageLoop())
            app->m_pMainWnd->SendMessage(WM_CLOSE);
    });
    CColorDialog::ResetCustomColors();
    CWinApp* app = AfxGetApp();
    int exitCode = 0;
    // FALSE is not an error in itself: a finished print run also comes this way and returns 0
    // unless something set the exit code. The window is destroyed before the settings are saved.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        exitCode = app->ExitInstance();
    } else {
        exitCode = app->Run();
    }
    // Objects given to deleteLater no longer have a loop to delete them, so this is done while the
    // QApplication still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
