#include "WinApp.h"

#include "AfxRes.h"
#include "ColorDialog.h"
#include "CmdUI.h"
#include "CommandLineInfo.h"
#include "DirectPrint.h"
#include "DocManager.h"
#include "DocTemplate.h"
#include "FrameworkStrings.h"
#include "EglDriverWarmUp.h"
#include "GlxDriverWarmUp.h"
#include "PrintSetupDialog.h"
#include "QtPlatformChoice.h"
#include "ProfileStore.h"
#include "RecentFileList.h"
#include "Resources.h"
#include "ShellCommands.h"
#include "ShellHandOver.h"
#include "ShellRegistration.h"
#include "SpoolerCall.h"
#include "TerminationSignals.h"
#include "Wnd.h"
#include "XdgPaths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

CWinApp* s_pApp = nullptr;

constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kRecentFileEntry = "File%d";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPreviewPagesEntry = "PreviewPages";
// Longest path shown in a recent-file menu entry.
constexpr int kRecentFileNameLength = 30;

// The name of the program file without its folder and extension: the application's name until it
// sets one.
QString ProgramFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// The registration of a template's document type; null when its strings name no file type. Its
// record is kept in the program's data folder, named after the program file.
std::optional<ShellRegistration> RegistrationOf(const CDocTemplate& docTemplate, const QString& exeName)
{
    ShellRegistration::FileType type;
    if (!docTemplate.GetDocString(type.id, CDocTemplate::regFileTypeId) ||
        !docTemplate.GetDocString(type.extension, CDocTemplate::filterExt))
        return std::nullopt;
    const QString folder = exeName.isEmpty() ? ProgramFileName() : exeName;
    return ShellRegistration(type, QCoreApplication::applicationFilePath(), AfxLoadIcon(docTemplate.m_nIDResource), XdgPaths::DataHome() + QLatin1Char('/') + folder);
}

} // namespace

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName ? QString::fromUtf8(lpszAppName) : AfxLoadString(AFX_IDS_APP_TITLE)),
      m_pDocManager(std::make_unique<CDocManager>()),
      m_pProfile(std::make_unique<ProfileStore>()),
      m_pDirectPrint(std::make_unique<DirectPrint>(*this)),
      m_pShellCommands(std::make_unique<ShellCommands>(*this, *m_pDirectPrint))
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    m_pShellCommands.reset();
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

bool CWinApp::ShowsNoWindow() const
{
    // Such runs are started hidden; a request to open shows the window of a run that waits.
    return m_nCmdShow == SW_HIDE && !(m_pMainWnd && m_pMainWnd->IsWindowVisible());
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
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
    if (m_nExitCode == 0)
        m_nExitCode = loopResult;
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_pszRegistryKey = QString::fromUtf8(lpszRegistryKey);
    m_pszProfileName = m_pszAppName;
    m_pProfile->Open(ProfilePath());
}

QString CWinApp::ProfilePath() const
{
    return ProfileStore::PathOf(m_pszRegistryKey, m_pszProfileName);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return UINT(m_pProfile->ReadInt(QString::fromUtf8(lpszSection), QString::fromUtf8(lpszEntry), nDefault));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return m_pProfile->WriteInt(QString::fromUtf8(lpszSection), QString::fromUtf8(lpszEntry), nValue);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FIRST, QString::fromLatin1(kRecentFileSection),
                                                              QString::fromLatin1(kRecentFileEntry), int(nMaxMRU));
        m_pRecentFileList->ReadList(*m_pProfile);
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::KeepPreviewPageCount(UINT nPages)
{
    // 0, before the first preview, and 1 both mean one page.
    if (std::max(nPages, 1u) == std::max(m_nNumPreviewPages, 1u))
        return;
    m_nNumPreviewPages = nPages;
    WriteProfileInt(kSettingsSection, kPreviewPagesEntry, int(nPages));
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(*m_pProfile);
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kSettingsSection, kPreviewPagesEntry, int(m_nNumPreviewPages));
}

void CWinApp::AddToRecentFileList(const QString& pathName)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(pathName);
    m_pRecentFileList->WriteList(*m_pProfile);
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
    const int index = int(nID - m_pRecentFileList->m_nStart);
    if (index < 0 || index >= m_pRecentFileList->Count())
        return;
    const QString path = (*m_pRecentFileList)[index];
    if (!m_pDocManager->OpenDocumentFile(path)) {
        // The list may have changed while the file was being opened: drop the entry by its path.
        for (int i = 0; i < m_pRecentFileList->Count(); ++i)
            if ((*m_pRecentFileList)[i] == path) {
                m_pRecentFileList->Remove(i);
                m_pRecentFileList->WriteList(*m_pProfile);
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
    rCmdInfo.ParseArguments(QCoreApplication::arguments().mid(1));
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    return m_pShellCommands->ProcessCommandLine(rCmdInfo);
}

void CWinApp::EnableShellOpen()
{
    m_pszExeName = ShellServiceName();
    m_pShellCommands->Listen();
}

void CWinApp::EndWithoutTeardown(int nExitCode)
{
    // The shell's socket goes, as at a normal end; the exit has kept the settings.
    m_pShellCommands.reset();
    std::fflush(nullptr);
    std::_Exit(nExitCode);
}

QString CWinApp::ShellServiceName() const
{
    return m_pszExeName.isEmpty() ? ProgramFileName() : m_pszExeName;
}

void CWinApp::DropWaitingShellRequests()
{
    m_pShellCommands->DropWaitingRequests();
}

void CWinApp::OnPrintFailed(const QString& printerName, const QString& reason)
{
    const QString printer = printerName.isEmpty() ? AfxLoadString(AFX_IDS_DEFAULT_PRINTER) : printerName;
    const QString text = AfxLoadString(AFX_IDP_PRINT_FAILED).arg(printer, reason);
    if (m_pMainWnd && m_pMainWnd->IsWindowVisible())
        AfxMessageBox(text); // which says it on stderr too
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
}

void CWinApp::RegisterShellFileTypes(BOOL)
{
    for (const auto& docTemplate : m_pDocManager->GetTemplates())
        if (std::optional<ShellRegistration> registration = RegistrationOf(*docTemplate, m_pszExeName))
            registration->Register();
}

void CWinApp::UnregisterShellFileTypes()
{
    for (const auto& docTemplate : m_pDocManager->GetTemplates())
        if (std::optional<ShellRegistration> registration = RegistrationOf(*docTemplate, m_pszExeName))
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
    auto catalogue = std::make_shared<PrinterCatalogue>();
    switch (SpoolerCall::Run([catalogue] { *catalogue = PrinterCatalogue::Read(); })) {
    case SpoolerCall::Outcome::answered:
        break;
    case SpoolerCall::Outcome::timedOut:
        AfxMessageBox(AfxLoadString(AFX_IDP_PRINTERS_NOT_LISTED)
                          .arg(AfxLoadString(AFX_IDS_SPOOLER_NO_ANSWER).arg(SpoolerCall::kTimeLimitSeconds)));
        return;
    case SpoolerCall::Outcome::cancelled:
        return;
    }
    if (catalogue->printers.empty()) {
        AfxMessageBox(AfxLoadString(AFX_IDP_NO_PRINTER));
        return;
    }
    PrintSetupDialog dialog(m_printerSetup, *catalogue, AfxGetDialogParent());
    if (dialog.exec() == QDialog::Accepted)
        m_printerSetup = dialog.Settings();
}

void CWinApp::OnAppExit()
{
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
    // A file that outgrows the size limit (ulimit -f) is a failed write (EFBIG) that the run
    // reports like a full disk, rather than a signal that ends it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    CWinApp* app = AfxGetApp();
    if (const std::optional<int> exitCode = ShellHandOver::BeforeStartUp(*app, argc, argv))
        return *exitCode;
    if (!QtPlatformChoice::Choose()) {
        std::fprintf(stderr, "%s: %s\n", QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit().constData(),
                     QtPlatformChoice::kNoDisplay);
        return 1;
    }
    // Desktop sessions run the accessibility bus whether or not they announce a screen reader:
    // Qt's bridge serves assistive technology whenever that bus is there.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const GlxDriverWarmUp glxWarmUp;
    const EglDriverWarmUp eglWarmUp;
    // A start-up that was waiting on its message ends the run by itself.
    TerminationSignals terminationSignals(
        [] {
            if (CWinApp* app = AfxGetApp())
                app->DropWaitingShellRequests();
            SpoolerCall::CancelWaits();
        },
        [] {
            CWinApp* app = AfxGetApp();
            if (app && app->m_pMainWnd && app->InMessageLoop())
                app->m_pMainWnd->SendMessage(WM_CLOSE);
        });
    CColorDialog::ResetCustomColors();
    int exitCode = 0;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        exitCode = app->ExitInstance();
    } else {
        exitCode = app->Run();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A spooler call that never answered still runs in Qt's print support, which the teardown of
    // the application and of the statics would destroy under it.
    if (SpoolerCall::AnyRunning())
        app->EndWithoutTeardown(exitCode);
    return exitCode;
}
