#include "ShellHandOver.h"

#include "CommandLineInfo.h"
#include "ShellCommands.h"
#include "ShellRequestServer.h"
#include "WinApp.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The command line as the start-up reads it, noting any switch that is not the program's own.
class CommandLineBeforeQt : public CCommandLineInfo {
public:
    void ParseParam(const QString& param, BOOL bFlag, BOOL bLast) override
    {
        if (bFlag && !IsSwitchName(param))
            m_bForeignSwitch = true;
        CCommandLineInfo::ParseParam(param, bFlag, bLast);
    }

    bool m_bForeignSwitch = false;
};

} // namespace

std::optional<int> ShellHandOver::BeforeStartUp(const CWinApp& app, int argc, char** argv)
{
    // As QCoreApplication::arguments() gives them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLineBeforeQt info;
    info.ParseArguments(arguments);
    if (info.m_nShellCommand != CCommandLineInfo::FileDDE || info.m_bForeignSwitch)
        return std::nullopt;
    // The program file's name, for the conversation and for the messages.
    int coreArgc = argc;
    const QCoreApplication core(coreArgc, argv);
    ShellRequestServer server(app.ShellServiceName(), QString::fromLatin1(ShellCommands::kTopic),
                              [](const QString&) { return false; });
    if (!server.AnotherProgramServes())
        return std::nullopt;
    if (info.m_strFileName.isEmpty())
        return 0;
    const std::optional<QString> request = ShellCommands::RequestOf(info);
    if (!request)
        return 1;
    switch (server.HandOver(*request)) {
    case ShellRequestServer::Delivery::taken:
        return 0;
    case ShellRequestServer::Delivery::refused:
    case ShellRequestServer::Delivery::unanswered:
        return 1;
    case ShellRequestServer::Delivery::servedHere:
        break;
    }
    // This run holds the lock now: it lets it go and starts up to serve, taking it again.
    return std::nullopt;
}
