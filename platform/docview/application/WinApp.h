#pragma once

#include "ApplicationContext.h"
#include "CmdTarget.h"
#include "FrameworkClass.h"
#include "PrinterSettings.h"

#include <QString>
#include <QStringList>
#include <memory>

class CCmdUI;
class CCommandLineInfo;
class CDocManager;
class CRecentFileList;
class CDocTemplate;
class CDocument;
class CWnd;
class DirectPrint;
class ProfileStore;
class ShellCommands;

// The one application object: start-up, the message loop, the exit, the per-user profile and
// the application-wide commands.
class CWinApp : public FrameworkClass<CWinApp, CCmdTarget, "CWinApp">, public ApplicationContext {
public:
    // Without a name the application title is string 57344.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    static std::vector<MessageMapEntry> MessageEntries();

    QString Title() const override { return m_pszAppName; }
    QWidget* MainWindowWidget() const override;
    // A print run, or a run that waits for the desktop's requests while its window is hidden.
    bool ShowsNoWindow() const override;

    virtual BOOL InitInstance();
    // The exit; returns the exit code of the run.
    virtual int ExitInstance();
    // The message loop until the main window closes, then the exit.
    virtual int Run();

    // The profile: per-user integers under the key, the application title and a section. What
    // is written reaches the file soon, from the event loop, in one write with what else changed
    // meanwhile.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // Reads the recent-file list (nMaxMRU entries) and the preview page count.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Writes them back; the exit does this unless the run removed the profile.
    void SaveStdProfileSettings();
    // The page count that print preview showed as it closed, kept in the profile.
    void KeepPreviewPageCount(UINT nPages);
    // The profile's file; empty before SetRegistryKey.
    QString ProfilePath() const;

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocManager* DocManager() const { return m_pDocManager.get(); }
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // Puts the file first in the recent-file list, which the profile keeps at once.
    virtual void AddToRecentFileList(const QString& pathName);
    CRecentFileList* RecentFileList() const { return m_pRecentFileList.get(); }
    // The recent-file menu entries, empty while the list is.
    QStringList RecentFileMenuLabels() const;
    void CloseAllDocuments();

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the command line; FALSE ends the run.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Answers the desktop shell's requests over the conversation named after the program file
    // with the topic "system"; a program that finds another one answering leaves it to that one.
    void EnableShellOpen();
    // The name of the shell conversation: m_pszExeName, or the program file's while that is empty.
    QString ShellServiceName() const;
    // Makes the document types known to the desktop: file type, icon, open and print commands.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    // Removes exactly what RegisterShellFileTypes wrote.
    void UnregisterShellFileTypes();
    // A print job that failed, and why: said on stderr, and in a message box while the main
    // window is shown.
    void OnPrintFailed(const QString& printerName, const QString& reason);
    // The printer and page that Print Setup chose for the run.
    const PrinterSettings& PrinterSetup() const { return m_printerSetup; }
    // Forgets the shell's requests that wait to be carried out, as the run is ending.
    void DropWaitingShellRequests();
    // Ends the process after the exit, the shell's socket closed, without destroying the
    // application or the program's statics.
    [[noreturn]] void EndWithoutTeardown(int nExitCode);

    // Whether this run removed the profile, after which nothing may be written to it.
    bool ProfileRemoved() const { return m_bProfileRemoved; }
    // Whether the application's message loop runs (not only a modal loop during the start-up).
    bool InMessageLoop() const { return m_bInMessageLoop; }

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWDEFAULT;
    QString m_pszAppName;
    // The program file's name without folder and extension: the name of the shell conversation.
    QString m_pszExeName;
    QString m_pszRegistryKey;
    QString m_pszProfileName;
    // Pages that print preview shows at once; 0 until the user picks a number. Print preview
    // opens on it.
    UINT m_nNumPreviewPages = 0;

protected:
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    // Opens the file of a recent-file entry; an entry whose file fails to open is dropped.
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    // Deletes the application's profile, and the key above it when nothing else is left there.
    void DeleteProfile();

    // Exit code of the run: what the message loop ended with, or 1 after a failed start.
    int m_nExitCode = 0;

private:
    // The command line and the shell's requests can end the run with an exit code, start a new
    // document the application's way and remove the profile.
    friend class ShellCommands;

    bool m_bInMessageLoop = false;
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<ProfileStore> m_pProfile;
    std::unique_ptr<DirectPrint> m_pDirectPrint;
    std::unique_ptr<ShellCommands> m_pShellCommands;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    bool m_bProfileRemoved = false;
    PrinterSettings m_printerSetup;
};

CWinApp* AfxGetApp();
// Ends the message loop once control is back in it; nothing while no loop runs.
void AfxPostQuitMessage(int nExitCode);
// The program's entry: runs the application object's start-up, loop and exit.
int AfxWinMain(int argc, char** argv);
