/*
 * Runs one child process at a time in a home folder and keeps what it writes to stderr. Start ends
 * the run before it, builds the environment, launches the child in a process group and remembers
 * that group in m_group; End signals the group and sets m_group back to 0, which means there is
 * nothing left to end. ErrorOutput and End both move the pipe's content into m_errors, so the text
 * stays readable after the run until the next Start clears it.
 */
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 20000;
// How long a run has to end after SIGTERM before what is left of it is killed.
constexpr int kGraceMs = 3000;

} // namespace

ProgramProcess::ProgramProcess() : m_ownHome(std::make_unique<QTemporaryDir>())
{
    // If a folder can't be made, m_home stays empty and Start returns false.
    if (m_ownHome->isValid() && MakeFolders(m_ownHome->path()))
        m_home = m_ownHome->path();
}

ProgramProcess::ProgramProcess(const QString& home) : m_home(home) {}

ProgramProcess::~ProgramProcess()
{
    End();
}

bool ProgramProcess::MakeFolders(const QString& home)
{
    const QDir root(home);
    for (const char* folder : {"config", "data", "runtime"})
        if (!root.mkpath(QString::fromLatin1(folder)))
            return false;
    return QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ProgramProcess::Path(const QString& relative) const
{
    return QDir(m_home).filePath(relative);
}

void ProgramProcess::SetWorkingDirectory(const QString& folder)
{
    m_process.setWorkingDirectory(folder);
}

void ProgramProcess::SetVariable(const QString& name, const QString& value)
{
    m_variables.insert(name, value);
}

bool ProgramProcess::Start(const QStringList& arguments, const QString& program)
{
    End();
    m_errors.clear();
    if (m_home.isEmpty() || !QFileInfo(Path(QStringLiteral("runtime"))).isDir())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Inserted last, so a variable from SetVariable replaces a value set above, QT_QPA_PLATFORM
    // for example.
    environment.insert(m_variables);
    m_process.setProcessEnvironment(environment);
    // Runs in the child before the program is loaded. The new group's number is the child's own
    // process id, which is why Start can take processId() as the group.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kStartTimeoutMs))
        return false;
    m_group = pid_t(m_process.processId());
    return true;
}

bool ProgramProcess::WaitForExit(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !IsRunning(); }, timeoutMs);
}

QByteArray ProgramProcess::ErrorOutput()
{
    // The pipe is read by the event loop: what the run wrote just before a window of its showed
    // may still be waiting there.
    QCoreApplication::processEvents();
    m_errors += m_process.readAllStandardError();
    return m_errors;
}

std::optional<QByteArray> ProgramProcess::ReadOutputLine(int timeoutMs)
{
    // A run may end with whole lines still buffered, so canReadLine decides, not the end of the
    // run. Final text without a line feed gives no line.
    if (!QTest::qWaitFor([this] { return m_process.canReadLine() || !IsRunning(); }, timeoutMs) ||
        !m_process.canReadLine())
        return std::nullopt;
    QByteArray line = m_process.readLine();
    line.chop(1);
    return line;
}

void ProgramProcess::End()
{
    if (m_group == 0)
        return;
    // The group outlives the run while anything it started is left; signalling it reaches that too.
    if (::kill(-m_group, SIGTERM) == 0) {
        // Waits for the run itself only: as soon as that has ended, the rest of its group is
        // killed without further grace.
        m_process.waitForFinished(kGraceMs);
        ::kill(-m_group, SIGKILL);
    }
    // Collects a run that only SIGKILL stopped, before its last stderr is read.
    m_process.waitForFinished(kGraceMs);
    m_errors += m_process.readAllStandardError();
    m_group = 0;
}
