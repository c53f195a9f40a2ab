#include "RegistrationFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr int kToolTimeoutMs = 30000;

} // namespace

QByteArray RegistrationFiles::Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RegistrationFiles::WriteIfChanged(const QString& path, const QByteArray& content)
{
    if (QFileInfo::exists(path) && Read(path) == content)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

void RegistrationFiles::RemoveEmptyFolders(const QString& folder, const QString& base)
{
    QDir dir(folder);
    const QString inside = QDir::cleanPath(base) + QLatin1Char('/');
    constexpr QDir::Filters anything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    while (QDir::cleanPath(dir.absolutePath()).startsWith(inside) && dir.isEmpty(anything)) {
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
    process.waitForFinished(kToolTimeoutMs);
}
