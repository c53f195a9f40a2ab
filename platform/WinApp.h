#pragma once

#include "CmdTarget.h"

#include <QString>
#include <memory>

class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;
class CWnd;
class QSettings;

// The one application object: start-up, the message loop, the exit, the per-user profile and
// the application-wide commands.
class CWinApp : public CCmdTarget {
public:
    // Without a name the application title is string 57344.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

    virtual BOOL InitInstance();
    // The exit; returns the exit code of the run.
    virtual int ExitInstance();
    // The message loop until the main window closes, then the exit.
    virtual int Run();

    // The profile: per-user integers under the key, the application title and a section.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // The profile's file; empty before SetRegistryKey.
    QString ProfilePath() const;

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocManager* DocManager() const { return m_pDocManager.get(); }
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void CloseAllDocuments();

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the command line; FALSE ends the run.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Whether this run removed the profile, after which nothing may be written to it.
    bool ProfileRemoved() const { return m_bProfileRemoved; }

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = 10; // SW_SHOWDEFAULT
    QString m_pszAppName;
    QString m_pszRegistryKey;
    QString m_pszProfileName;

protected:
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    // Deletes the application's profile, and the key above it when nothing else is left there.
    void DeleteProfile();

    // Exit code of the run: what the message loop ended with, or 1 after a failed start.
    int m_nExitCode = 0;

private:
    friend void AfxPostQuitMessage(int nExitCode);
    bool m_bInMessageLoop = false;
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<QSettings> m_pProfile;
    bool m_bProfileRemoved = false;
};

CWinApp* AfxGetApp();
// Ends the message loop once control is back in it; nothing while no loop runs.
void AfxPostQuitMessage(int nExitCode);
// Shows a framework message with the application title as its caption.
int AfxMessageBox(const QString& text, UINT nType = MB_OK | MB_ICONEXCLAMATION);
// The program's entry: runs the application object's start-up, loop and exit.
int AfxWinMain(int argc, char** argv);
