#include "support/PrivateCups.h"

#include "support/RunTool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <sys/stat.h>

namespace {

constexpr const char* kPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// Where the scheduler, in its mount namespace, sees the test's folder.
constexpr const char* kServerRoot = "/etc/cups";

bool WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The value of the first attribute of that name in an IPP message (a job's control file).
QString IppValue(const QByteArray& message, const QByteArray& name)
{
    // Each attribute: a tag byte, the name's length in two bytes, the name, the value's length in
    // two bytes, the value.
    for (qsizetype at = message.indexOf(name); at >= 2; at = message.indexOf(name, at + 1)) {
        const qsizetype nameLength = (uchar(message[at - 2]) << 8) | uchar(message[at - 1]);
        const qsizetype valueAt = at + name.size() + 2;
        if (nameLength != name.size() || valueAt > message.size())
            continue;
        const qsizetype valueLength = (uchar(message[valueAt - 2]) << 8) | uchar(message[valueAt - 1]);
        return QString::fromUtf8(message.mid(valueAt, valueLength));
    }
    return {};
}

} // namespace

PrivateCups::PrivateCups()
{
    if (!m_folder.isValid()) {
        m_problem = QStringLiteral("no folder for the scheduler");
        return;
    }
    // The scheduler's filters run as its user "lp", which must reach the spool and write temporary
    // files: the scheduler takes the folder by its /etc/cups, which that user reaches however
    // private the folders above it are (a temporary folder open to the test's user alone).
    QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* folder : {"spool", "cache", "state", "tmp", "log"})
        QDir(m_folder.path()).mkpath(QString::fromLatin1(folder));
    ::chmod(QFile::encodeName(Path(QStringLiteral("tmp"))).constData(), 01777);
    const QString config = QStringLiteral(R"(Listen %1
LogLevel info
DirtyCleanInterval 0
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)").arg(Path(QStringLiteral("cups.sock")));
    const QString files = QStringLiteral(R"(ServerRoot %1
RequestRoot %1/spool
CacheDir %1/cache
StateDir %1/state
TempDir %1/tmp
ErrorLog %1/log/error_log
AccessLog %1/log/access_log
PageLog %1/log/page_log
Printcap %1/printcap
)").arg(QLatin1String(kServerRoot));
    if (!WriteFile(Path(QStringLiteral("cupsd.conf")), config) ||
        !WriteFile(Path(QStringLiteral("cups-files.conf")), files)) {
        m_problem = QStringLiteral("the scheduler's configuration cannot be written");
        return;
    }
    qputenv("CUPS_SERVER", QFile::encodeName(Path(QStringLiteral("cups.sock"))));
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    m_scheduler.setStandardOutputFile(Path(QStringLiteral("log/cupsd.out")));
    // unshare execs setpriv, setpriv the shell and the shell the scheduler: the child is the
    // scheduler itself, which gets SIGTERM should the test end without ending it. The mount is
    // the namespace's alone, kept out of the system's table of mounts in /run.
    m_scheduler.start(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("setpriv"), QStringLiteral("--pdeathsig"),
                       QStringLiteral("TERM"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --no-mtab --bind \"$0\" \"$1\" && exec cupsd -f -c \"$1/cupsd.conf\" -s "
                                      "\"$1/cups-files.conf\""),
                       m_folder.path(), QLatin1String(kServerRoot)});
    if (!m_scheduler.waitForStarted(5000)) {
        m_problem = QStringLiteral("unshare did not start: ") + m_scheduler.errorString();
        return;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_scheduler.state() == QProcess::Running) {
        // lpstat ends with 0 either way.
        if (Tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}) == QStringLiteral("scheduler is running"))
            return;
        QThread::msleep(50);
    }
    QFile log(Path(QStringLiteral("log/cupsd.out")));
    log.open(QIODevice::ReadOnly);
    m_problem = QStringLiteral("the scheduler did not start: ") + QString::fromLocal8Bit(log.readAll());
}

PrivateCups::~PrivateCups()
{
    if (m_scheduler.state() != QProcess::NotRunning) {
        Thaw();
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(5000)) {
            m_scheduler.kill();
            m_scheduler.waitForFinished(5000);
        }
    }
    qunsetenv("CUPS_SERVER");
}

QString PrivateCups::Path(const QString& relative) const
{
    return QDir(m_folder.path()).filePath(relative);
}

bool PrivateCups::AddQueue(const QString& name, const QStringList& options, Driver driver)
{
    const QString output = Path(QStringLiteral("out-") + name);
    QDir().mkpath(output);
    // The backend's configuration for the queue whose device is cups-pdf:/NAME, in its /etc/cups;
    // its spool and Ghostscript's temporary files are the test's too.
    const QString backend = QStringLiteral("Out %1\nLabel 1\nGrp root\nLog %2\nSpool %3\nGSTmp %4\n")
                                .arg(output, Path(QStringLiteral("log")), Path(QStringLiteral("pdf-spool")),
                                     Path(QStringLiteral("tmp")));
    if (!WriteFile(Path(QStringLiteral("cups-pdf-%1.conf").arg(name)), backend))
        return false;
    int code = -1;
    QStringList arguments{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("cups-pdf:/") + name};
    if (driver == Driver::pdf)
        arguments << QStringLiteral("-P") << QString::fromLatin1(kPdfDriver);
    for (const QString& option : options)
        arguments << QStringLiteral("-o") << option;
    m_problem = Tool(QStringLiteral("lpadmin"), arguments, &code);
    if (code == 0 && !m_hasDefault) {
        m_problem = Tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, &code);
        m_hasDefault = code == 0;
    }
    if (code != 0)
        return false;
    m_problem.clear();
    return true;
}

QString PrivateCups::Tool(const QString& tool, const QStringList& arguments, int* exitCode) const
{
    return RunTool(tool, arguments, exitCode);
}

void PrivateCups::Resume(const QString& queue) const
{
    Tool(QStringLiteral("cupsenable"), {queue});
    Tool(QStringLiteral("cupsaccept"), {queue});
}

void PrivateCups::Freeze() const
{
    ::kill(pid_t(m_scheduler.processId()), SIGSTOP);
}

void PrivateCups::Thaw() const
{
    ::kill(pid_t(m_scheduler.processId()), SIGCONT);
}

bool PrivateCups::WaitForJobs(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        int code = -1;
        const QString pending = Tool(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &code);
        if (code == 0 && pending.isEmpty())
            return true;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

std::vector<PrivateCups::Job> PrivateCups::Jobs() const
{
    std::vector<Job> jobs;
    const QDir spool(Path(QStringLiteral("spool")));
    for (const QString& control : spool.entryList({QStringLiteral("c*")}, QDir::Files, QDir::Name)) {
        QFile file(spool.filePath(control));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray message = file.readAll();
        Job job;
        job.queue = IppValue(message, "printer-uri").section(QLatin1Char('/'), -1);
        job.name = IppValue(message, "job-name");
        job.media = IppValue(message, "media");
        job.document = spool.filePath(QStringLiteral("d") + control.mid(1) + QStringLiteral("-001"));
        jobs.push_back(job);
    }
    return jobs;
}

QStringList PrivateCups::PrintedFiles(const QString& queue) const
{
    const QDir output(Path(QStringLiteral("out-") + queue));
    QStringList files;
    for (const QString& name : output.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
        files.append(output.filePath(name));
    return files;
}
