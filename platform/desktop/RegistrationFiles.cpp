/*
 * Does the disk work of a registration and runs the desktop's tools. Read sorts a path into
 * missing, read or refused, and WriteIfChanged builds on that: it compares the bytes and calls
 * Write when they differ. Failures of reading and writing come back as values, while their reasons
 * go through Note to stderr. The one state kept between calls is the set of paths that Refuse has
 * already reported.
 */
#include "RegistrationFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kToolTimeoutMs = 30000;
// Far beyond any mimeapps.list, desktop entry, icon or MIME globs file.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// Each refused path is reported once in a run, however often it is looked at.
void Refuse(const QString& path, const char* why)
{
    static QSet<QString> reported;
    if (reported.contains(path))
        return;
    reported.insert(path);
    RegistrationFiles::Note(path + QString::fromLatin1(why));
}

// The file that is being saved, executable for whoever may read it: it takes the path with that mode.
bool MakeExecutable(QSaveFile& file)
{
    // Each read bit brings its execute bit: rw-r--r-- becomes rwxr-xr-x, and rw------- becomes
    // rwx------.
    QFileDevice::Permissions permissions = file.permissions();
    if (permissions & QFileDevice::ReadOwner)
        permissions |= QFileDevice::ExeOwner;
    if (permissions & QFileDevice::ReadGroup)
        permissions |= QFileDevice::ExeGroup;
    if (permissions & QFileDevice::ReadOther)
        permissions |= QFileDevice::ExeOther;
    return file.setPermissions(permissions);
}

} // namespace

RegistrationFiles::Content RegistrationFiles::Read(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        // A path that runs through a plain file (ENOTDIR) or a link without a target counts as
        // missing; other errors, such as a folder that may not be searched, refuse the path.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        Refuse(path, " cannot be reached; it is left as it is");
        return {State::Refused, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        Refuse(path, " is not a file; it is left as it is");
        return {State::Refused, {}};
    }
    if (info.st_size > kMaxFileSize) {
        Refuse(path, " is too large to be read; it is left as it is");
        return {State::Refused, {}};
    }
    // Not blocking, in case a FIFO took the file's place since it was looked at.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        Refuse(path, " cannot be read; it is left as it is");
        return {State::Refused, {}};
    }
    Content content{State::Read, {}};
    // Checked again on the open descriptor, because the path may name something else by now. A
    // refusal here skips the loop but still reaches close.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Refuse(path, " is not a file; it is left as it is");
        content.state = State::Refused;
    }
    char buffer[65536];
    while (content.state == State::Read) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // The size is bounded here too, since the file may grow while it is read: 16777216 bytes
        // in all pass, one more drops what was gathered and ends the loop.
        if (got < 0 || content.bytes.size() + got > kMaxFileSize) {
            Refuse(path, " cannot be read; it is left as it is");
            content = {State::Refused, {}};
        } else if (got == 0) {
            break;
        } else {
            content.bytes.append(buffer, got);
        }
    }
    ::close(fd);
    return content;
}

bool RegistrationFiles::Write(const QString& path, const QByteArray& content, bool executable)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes a link's target, and refuses a file that the user may not write.
    QSaveFile file(path);
    // The order matters: commit renames the finished file over the path, so the mode is set before
    // it. A short write or a failed step leaves the old file, since QSaveFile discards what is not
    // committed.
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
        (!executable || MakeExecutable(file)) && file.commit())
        return true;
    Note(path + QStringLiteral(" cannot be written; it is left as it is"));
    return false;
}

std::optional<bool> RegistrationFiles::WriteIfChanged(const QString& path, const QByteArray& content, bool executable)
{
    const Content current = Read(path);
    if (current.state == State::Refused)
        return std::nullopt;
    // The state is compared as well as the bytes: a missing file also has empty bytes and must
    // still be written.
    if (current.state == State::Read && current.bytes == content)
        return false;
    return Write(path, content, executable) ? std::optional(true) : std::nullopt;
}

QByteArray RegistrationFiles::Fingerprint(const QByteArray& content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

void RegistrationFiles::RemoveEmptyFolders(const QString& folder, const QString& base)
{
    QDir dir(folder);
    // The trailing slash makes base itself fail the test and keeps out a neighbour such as
    // /a/share2 for the base /a/share.
    const QString inside = QDir::cleanPath(base) + QLatin1Char('/');
    constexpr QDir::Filters anything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    while (QDir::cleanPath(dir.absolutePath()).startsWith(inside) && dir.isEmpty(anything)) {
        // The name is taken before cdUp moves dir to the parent, from which the folder is removed;
        // the loop then looks at that parent.
        const QString name = dir.dirName();
        if (!dir.cdUp() || !dir.rmdir(name))
            break;
    }
}

void RegistrationFiles::RunToolIfInstalled(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // The outcome is not looked at, so a failing tool does not stop a registration. After 30
    // seconds the wait ends, and the QProcess destructor kills a tool that still runs.
    process.waitForFinished(kToolTimeoutMs);
}

void RegistrationFiles::Note(const QString& text)
{
    // Line breaks are control characters too, so a path that holds one still gives a single line.
    QString shown = text;
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), shown.toLocal8Bit().constData());
}
