#pragma once

#include "AfxTypes.h"

#include <QString>
#include <memory>
#include <optional>

class CCommandLineInfo;
class CWinApp;
class DirectPrint;
class PrintRequest;
class ShellRequestQueue;
class ShellRequestServer;
struct ShellRequest;

// What the command line and the desktop shell ask of the application: a new or opened document,
// a print run, a shell request handed on or served here, the removal of what the program wrote.
class ShellCommands {
public:
    ShellCommands(CWinApp& app, DirectPrint& printer);
    ~ShellCommands();
    ShellCommands(const ShellCommands&) = delete;
    ShellCommands& operator=(const ShellCommands&) = delete;

    // The topic of the shell's conversation.
    static constexpr const char* kTopic = "system";
    // The request that a "dde" command line with a file name carries for the program that serves
    // the shell; null when its verb and arguments make none.
    static std::optional<QString> RequestOf(const CCommandLineInfo& info);

    // Carries out the command line; FALSE ends the run.
    BOOL ProcessCommandLine(CCommandLineInfo& info);
    // Answers the shell's requests over the conversation named by the application's m_pszExeName
    // with the topic "system"; each one taken waits its turn to be carried out.
    void Listen();
    // Forgets the requests that wait, as the run is ending.
    void DropWaitingRequests();

private:
    // Carries out a shell request that waited its turn.
    void CarryOut(const ShellRequest& request);
    // Opens the file and prints it as the request asks; whether it printed. The document stays
    // open unless closeAfter.
    bool Print(const QString& path, PrintRequest request, bool closeAfter);
    // Serves the request of a "dde" run here, or hands it to the program already answering.
    BOOL ProcessRequestRun(CCommandLineInfo& info);
    // Shows the main window for an open request, as the desktop expects of a program it asks.
    void ShowForRequest();

    CWinApp& m_app;
    DirectPrint& m_printer;
    std::unique_ptr<ShellRequestQueue> m_queue;
    std::unique_ptr<ShellRequestServer> m_server;
    // Started by the shell for its requests and not shown yet.
    bool m_hiddenForShell = false;
    // How the command line asked the main window to show, kept while it stays hidden.
    int m_startCmdShow = SW_SHOWDEFAULT;
};
