/*
 * Carries the program from start to exit and gives the rest of the code one application object,
 * reached through AfxGetApp. AfxWinMain sets up Qt, calls InitInstance, and then either runs the
 * event loop or cleans up after a refusal; both ways end in ExitInstance, which writes the
 * settings. The application object must be constructed before AfxWinMain runs. Documents are left
 * to the document manager, and settings live in an INI file that is available only after
 * SetRegistryKey.
 */
#include "WinApp.h"

#include "AfxRes.h"
#include "ColorDialog.h"
#include "CommandLineInfo.h"
#include "DocManager.h"
#include "DocTemplate.h"
#include "FrameworkStrings.h"
#include "Resources.h"
#include "TerminationSignals.h"
#include "Wnd.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <cstdio>

namespace {

// A constant initial value is in place before any constructor runs, so an application object
// defined as a global in another source file can register itself whatever the order.
CWinApp* s_pApp = nullptr;

} // namespace

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName ? QString::fromUtf8(lpszAppName) : AfxLoadString(AFX_IDS_APP_TITLE)),
      m_pDocManager(std::make_unique<CDocManager>())
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    // The pointer is cleared only if it still refers to this object, so destroying an older one
    // does not unregister a newer one.
    if (s_pApp == this)
        s_pApp = nullptr;
}

const MessageMap* CWinApp::GetThisMessageMap()
{
    static const MessageMap map{&CCmdTarget::GetThisMessageMap,
                                {
                                    msg::command(ID_APP_EXIT, &CWinApp::OnAppExit),
                                }};
    return &map;
}

const MessageMap* CWinApp::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    if (m_pProfile)
        m_pProfile->sync();
    return m_nExitCode;
}

int CWinApp::Run()
{
    m_bInMessageLoop = true;
    const int loopResult = QApplication::exec();
    m_bInMessageLoop = false;
    // A code set earlier takes precedence over the loop's result: with m_nExitCode at 1 and a loop
    // result of 0, the program returns 1.
    if (m_nExitCode == 0)
        m_nExitCode = loopResult;
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // The key names the folder and the application name the file: key "Tools" and name "Viewer"
    // give Tools/Viewer.conf under the user's configuration folder. Until this is called, reads
    // return their default and writes return FALSE.
    m_pszRegistryKey = QString::fromUtf8(lpszRegistryKey);
    m_pszProfileName = m_pszAppName;
    // The path is worked out here rather than by QSettings, which fixes the configuration folder
    // once per process.
    m_pProfile = std::make_unique<QSettings>(ProfilePath(), QSettings::IniFormat);
}

QString CWinApp::ProfilePath() const
{
    if (m_pszRegistryKey.isEmpty())
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           m_pszRegistryKey + QLatin1Char('/') + m_pszProfileName + QStringLiteral(".conf");
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (!m_pProfile)
        return UINT(nDefault);
    m_pProfile->beginGroup(QString::fromUtf8(lpszSection));
    const QVariant value = m_pProfile->value(QString::fromUtf8(lpszEntry));
    m_pProfile->endGroup();
    if (!value.isValid())
        return UINT(nDefault);
    bool ok = false;
    // The value is parsed as text: " 12 " gives 12, while "abc" gives the default. A negative
    // number comes back as unsigned, so -1 reads as 4294967295 until the caller converts it to
    // int.
    const int number = value.toString().trimmed().toInt(&ok);
    return UINT(ok ? number : nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (!m_pProfile)
        return FALSE;
    m_pProfile->beginGroup(QString::fromUtf8(lpszSection));
    m_pProfile->setValue(QString::fromUtf8(lpszEntry), nValue);
    m_pProfile->endGroup();
    return TRUE;
}

void CWinApp::DeleteProfile()
{
    const QString path = ProfilePath();
    // The settings object goes before the file does, because QSettings writes pending changes when
    // it is destroyed and would create the file again.
    m_pProfile.reset();
    m_bProfileRemoved = true;
    if (path.isEmpty())
        return;
    QFile::remove(path);
    // The key folder goes too when nothing else is left in it; rmdir leaves a non-empty one alone.
    QDir().rmdir(QFileInfo(path).absolutePath());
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
        // The command goes through the message map first, so a derived application's own handler
        // for New is used; OnFileNew is the fallback when nothing handles it. Success is then
        // judged by whether a main window exists.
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
        // The hidden state is set before the document opens, so that it is already in place when a
        // window is created for it.
        m_nCmdShow = SW_HIDE;
        if (!OpenDocumentFile(rCmdInfo.m_strFileName.toUtf8().constData())) {
            m_nExitCode = 1;
            return FALSE;
        }
        // SendMessage returns after the print command has been handled. The result is FALSE even
        // then, because a print run does not go on to an interactive session.
        if (m_pMainWnd)
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return FALSE;
    case CCommandLineInfo::FileDDE:
        return TRUE;
    case CCommandLineInfo::AppUnregister:
        DeleteProfile();
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(AfxLoadString(AFX_IDP_UNREG_DONE), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return FALSE;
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
    QPageSetupDialog dialog(&printer, m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
    dialog.exec();
}

void CWinApp::OnAppExit()
{
    // The main frame answers by closing the documents and destroying itself, and its PostNcDestroy
    // then ends the event loop.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void AfxPostQuitMessage(int nExitCode)
{
    // Qt's exit outside a running loop would make every later nested loop return at once.
    CWinApp* app = AfxGetApp();
    if (app && app->m_bInMessageLoop)
        QCoreApplication::exit(nExitCode);
}

int AfxMessageBox(const QString& text, UINT nType)
{
    CWinApp* app = AfxGetApp();
    const QString caption = app ? app->m_pszAppName : AfxLoadString(AFX_IDS_APP_TITLE);
    // Started from a terminal, the message is found there too.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
    // The icon is held in bits 4 to 7 of the type and the buttons below them, so the mask 0xF0
    // lets MB_OK | MB_ICONINFORMATION compare equal to MB_ICONINFORMATION.
    const QMessageBox::Icon icon = (nType & 0xF0) == MB_ICONINFORMATION ? QMessageBox::Information
                                   : (nType & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning
                                                                          : QMessageBox::NoIcon;
    // A hidden or absent main window is not used as parent, so the box then stands on its own.
    QWidget* parent = app && app->m_pMainWnd && app->m_pMainWnd->IsWindowVisible() ? app->m_pMainWnd->m_hWnd : nullptr;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
    // OK is the only button offered, so the result is the same however the box is closed.
    return IDOK;
}

int AfxWinMain(int argc, char** argv)
{
    // The OpenGL binding is GLX: ask for X11 (XWayland on a Wayland session) unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    // The main frame's PostNcDestroy ends the loop instead. Otherwise closing a lone message box
    // during startup or while the main window is hidden could end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TerminationSignals terminationSignals;
    CColorDialog::ResetCustomColors();
    CWinApp* app = AfxGetApp();
    int exitCode = 0;
    if (!app->InitInstance()) {
        // InitInstance may have created the main window before it refused, so the window is
        // destroyed first, and ExitInstance still gets to save the settings.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        exitCode = app->ExitInstance();
    } else {
        exitCode = app->Run();
    }
    // Objects released with deleteLater wait for an event loop, and none runs any more, so they
    // are deleted here while the QApplication still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
