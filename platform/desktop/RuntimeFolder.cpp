#include "RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool IsPrivate(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 07777) == 0700;
}

// The runtime folder when it is as the base directory rules want it; a link to such a folder is one.
std::optional<QString> UsableRuntimeDir()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty())
        return std::nullopt;
    struct stat status {};
    if (runtime.startsWith(QLatin1Char('/')) && ::stat(QFile::encodeName(runtime).constData(), &status) == 0 &&
        IsPrivate(status))
        return runtime;
    static bool said = false;
    if (!std::exchange(said, true))
        std::fprintf(stderr,
                     "%s: XDG_RUNTIME_DIR (%s) is not used: it is not the absolute path of a folder of "
                     "this user's with mode 0700\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(runtime));
    return std::nullopt;
}

} // namespace

QString RuntimeFolder::PathOf(const QString& service)
{
    if (const std::optional<QString> runtime = UsableRuntimeDir())
        return *runtime + QLatin1Char('/') + service;
    return QDir::tempPath() + QStringLiteral("/%1-%2").arg(service).arg(::getuid());
}

std::optional<QString> RuntimeFolder::Make(const QString& service, QString* why)
{
    const QString folder = PathOf(service);
    const QByteArray path = QFile::encodeName(folder);
    // A folder made here gets its mode whatever the umask; one that was there is taken as it is.
    if (::mkdir(path.constData(), 0700) == 0)
        ::chmod(path.constData(), 0700);
    else if (errno != EEXIST) {
        if (why)
            *why = QStringLiteral("%1 could not be made: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !IsPrivate(status)) {
        if (why)
            *why = QStringLiteral("%1 is not a folder of this user's with mode 0700").arg(folder);
        return std::nullopt;
    }
    return folder;
}
