#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <sys/types.h>

// A child process of the test, by default the built program, set up as every test needs it: the
// settings, data and runtime folders of its own, or those of the test's in-process application
// where the two must share them; the test's X server through xcb; no D-Bus session bus, so that
// none is started for it; and a process group of its own, so that ending it ends whatever it
// started. A run still going when the helper goes is ended then.
class ProgramProcess {
public:
    // Fresh folders of its own.
    ProgramProcess();
    // The folders "config", "data" and "runtime" under `home`, as MakeFolders lays them out.
    explicit ProgramProcess(const QString& home);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Makes the three folders under `home`, the runtime one open to its user alone.
    static bool MakeFolders(const QString& home);

    QString Home() const { return m_home; }
    // A path under the home folder.
    QString Path(const QString& relative) const;
    void SetWorkingDirectory(const QString& folder);
    // An environment variable for the runs that follow, besides the test's own.
    void SetVariable(const QString& name, const QString& value);

    // Starts a run, ending the one before it if that still goes on; false when it could not start.
    bool Start(const QStringList& arguments, const QString& program = QStringLiteral(DRAVIK_BINARY));
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 ProcessId() const { return m_process.processId(); }
    // Waits for the end of the run while the test's event loop goes on serving; false when the
    // run is still going after `timeoutMs`.
    bool WaitForExit(int timeoutMs);
    // How the run ended: by exiting, with a code, or through a signal.
    QProcess::ExitStatus ExitStatus() const { return m_process.exitStatus(); }
    int ExitCode() const { return m_process.exitCode(); }
    // What the run has written to stderr so far.
    QByteArray ErrorOutput();
    // The next line the run writes to stdout, without its line feed; none when no line comes
    // within `timeoutMs`.
    std::optional<QByteArray> ReadOutputLine(int timeoutMs);
    // Ends the run and whatever it started: SIGTERM to its group, then SIGKILL to what is left
    // after a wait.
    void End();

private:
    std::unique_ptr<QTemporaryDir> m_ownHome;
    QString m_home;
    QProcessEnvironment m_variables;
    QProcess m_process;
    pid_t m_group = 0;
    QByteArray m_errors;
};
