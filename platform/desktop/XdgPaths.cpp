/*
 * Works out the XDG search folders and the files that name default applications, most important
 * first. Each call reads the environment anew and nothing is cached. The lists put the user's own
 * folder ahead of the system ones, and the list of default-application files is built on both
 * folder lists, so a change of order there changes it too.
 */
#include "XdgPaths.h"

#include <QFile>
#include <QStandardPaths>

namespace {

QStringList SearchPath(const char* variable, const char* fallback)
{
    QString value = QFile::decodeName(qgetenv(variable));
    // An unset variable and an empty one both take the fallback. Empty parts are dropped, so
    // "/a::/b" gives /a and /b.
    if (value.isEmpty())
        value = QString::fromLatin1(fallback);
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

} // namespace

QString XdgPaths::DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString XdgPaths::ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QStringList XdgPaths::DataFolders()
{
    return QStringList{DataHome()} + SearchPath("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

QStringList XdgPaths::ConfigFolders()
{
    return QStringList{ConfigHome()} + SearchPath("XDG_CONFIG_DIRS", "/etc/xdg");
}

QStringList XdgPaths::MimeAppsFiles()
{
    // A desktop's own list comes before the common one, in each folder.
    QStringList names;
    // "ubuntu:GNOME" gives ubuntu-mimeapps.list, then gnome-mimeapps.list, as the file names are
    // in lower case.
    for (const QString& desktop : SearchPath("XDG_CURRENT_DESKTOP", ""))
        names.append(desktop.toLower() + QStringLiteral("-mimeapps.list"));
    names.append(QStringLiteral("mimeapps.list"));
    QStringList files;
    for (const QString& folder : ConfigFolders())
        for (const QString& name : names)
            files.append(folder + QLatin1Char('/') + name);
    for (const QString& folder : DataFolders()) {
        for (const QString& name : names)
            files.append(folder + QStringLiteral("/applications/") + name);
        files.append(folder + QStringLiteral("/applications/defaults.list"));
    }
    return files;
}
