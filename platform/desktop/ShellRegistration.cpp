#include "ShellRegistration.h"

#include "AfxRes.h"
#include "Resources.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

constexpr const char* kDefaultSection = "[Default Applications]";
constexpr int kToolTimeoutMs = 30000;

QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QStringList SearchPath(const char* variable, const char* fallback)
{
    QString value = QFile::decodeName(qgetenv(variable));
    if (value.isEmpty())
        value = QString::fromLatin1(fallback);
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The data folders in the order of precedence: the user's first.
QStringList DataFolders()
{
    return QStringList{DataHome()} + SearchPath("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// TRUE when the file had to be written.
bool WriteIfChanged(const QString& path, const QByteArray& content)
{
    if (QFileInfo::exists(path) && ReadFile(path) == content)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

void RunToolIfInstalled(const QString& tool, const QStringList& arguments)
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

// Removes the folder and those above it that are left empty, up to (not including) base.
void RemoveEmptyFolders(const QString& folder, const QString& base)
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

// Desktop entry strings: a backslash is written twice.
QString EscapeValue(QString value)
{
    return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// One argument of an Exec line, quoted when it holds anything but plain characters.
QString ExecArgument(const QString& argument)
{
    QString quoted = argument;
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString plain = QStringLiteral("/._+-");
    const auto isPlain = [](QChar c) { return (c.isLetterOrNumber() && c.unicode() < 128) || plain.contains(c); };
    const bool needsQuotes = !std::all_of(argument.begin(), argument.end(), isPlain);
    if (!needsQuotes)
        return quoted;
    QString escaped;
    for (QChar c : quoted) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The mimeapps.list files in the order in which the desktop looks for a default.
QStringList MimeAppsFiles()
{
    QStringList desktops;
    for (const QString& desktop : SearchPath("XDG_CURRENT_DESKTOP", ""))
        desktops.append(desktop.toLower() + QStringLiteral("-mimeapps.list"));
    const QStringList names = desktops + QStringList{QStringLiteral("mimeapps.list")};
    QStringList files;
    for (const QString& folder : QStringList{ConfigHome()} + SearchPath("XDG_CONFIG_DIRS", "/etc/xdg"))
        for (const QString& name : names)
            files.append(folder + QLatin1Char('/') + name);
    for (const QString& folder : DataFolders()) {
        for (const QString& name : names)
            files.append(folder + QStringLiteral("/applications/") + name);
        files.append(folder + QStringLiteral("/applications/defaults.list"));
    }
    return files;
}

// The desktop file ids listed for a type in the [Default Applications] section of a file.
QStringList DefaultsIn(const QString& path, const QString& mimeType)
{
    bool inSection = false;
    for (const QByteArray& rawLine : ReadFile(path).split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1String(kDefaultSection);
            continue;
        }
        if (inSection && line.section(QLatin1Char('='), 0, 0).trimmed() == mimeType)
            return line.section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

bool IsInstalledApplication(const QString& desktopFileId)
{
    for (const QString& folder : DataFolders())
        if (QFileInfo::exists(folder + QStringLiteral("/applications/") + desktopFileId))
            return true;
    return false;
}

// Edits the [Default Applications] line of a type in mimeapps.list text: adds or removes one id.
QByteArray EditDefaults(const QByteArray& text, const QString& mimeType, const QString& id, bool add)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    qsizetype section = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == QLatin1String(kDefaultSection))
            section = i;
    if (section < 0) {
        if (!add)
            return text;
        lines << QString::fromLatin1(kDefaultSection) << mimeType + QLatin1Char('=') + id + QLatin1Char(';');
        return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    }
    qsizetype end = section + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith(QLatin1Char('[')))
        ++end;
    qsizetype keyLine = -1;
    for (qsizetype i = section + 1; i < end; ++i)
        if (lines[i].section(QLatin1Char('='), 0, 0).trimmed() == mimeType)
            keyLine = i;
    if (add) {
        if (keyLine < 0)
            lines.insert(section + 1, mimeType + QLatin1Char('=') + id + QLatin1Char(';'));
        else
            lines[keyLine] = mimeType + QLatin1Char('=') + id + QLatin1Char(';') + lines[keyLine].section(QLatin1Char('='), 1);
    } else if (keyLine >= 0) {
        QStringList ids = lines[keyLine].section(QLatin1Char('='), 1).split(QLatin1Char(';'));
        ids.removeAll(id);
        ids.removeAll(QString());
        if (ids.isEmpty()) {
            lines.removeAt(keyLine);
            --end;
        } else {
            lines[keyLine] = mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        }
        bool sectionEmpty = true;
        for (qsizetype i = section + 1; i < end; ++i)
            sectionEmpty = sectionEmpty && lines[i].trimmed().isEmpty();
        if (sectionEmpty)
            lines.remove(section, end - section);
    }
    return lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QByteArray Png(const QIcon& icon, int size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(size, size).toImage().save(&buffer, "PNG");
    return bytes;
}

} // namespace

ShellRegistration::ShellRegistration(FileType type, QString program, QIcon icon)
    : m_type(std::move(type)), m_program(std::move(program)), m_icon(std::move(icon))
{
}

QString ShellRegistration::DesktopEntryPath() const
{
    return DataHome() + QStringLiteral("/applications/") + DesktopFileId();
}

QString ShellRegistration::IconPath(int size) const
{
    return DataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size) + m_type.id + QStringLiteral(".png");
}

QString ShellRegistration::MimePackagePath() const
{
    return DataHome() + QStringLiteral("/mime/packages/") + m_type.id + QStringLiteral(".xml");
}

QString ShellRegistration::MimeAppsPath()
{
    return ConfigHome() + QStringLiteral("/mimeapps.list");
}

QString ShellRegistration::DesktopEntry(const QString& mimeType) const
{
    const QString exec = QStringLiteral("Exec=") + EscapeValue(ExecArgument(m_program)) + QStringLiteral(" -dde %f");
    // Each command keeps beside it the shell request that it hands to the program.
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + AfxLoadString(AFX_IDS_APP_TITLE),
        QStringLiteral("Comment=") + m_type.name,
        QStringLiteral("Icon=") + m_type.id,
        QStringLiteral("TryExec=") + EscapeValue(m_program),
        exec,
        QStringLiteral("X-DDE-Exec=[open(\"%1\")]"),
        QStringLiteral("MimeType=") + mimeType + QLatin1Char(';'),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Graphics;3DGraphics;Viewer;"),
        QStringLiteral("Actions=Print;PrintTo;"),
        QString(),
        QStringLiteral("[Desktop Action Print]"),
        QStringLiteral("Name=Print"),
        exec + QStringLiteral(" print"),
        QStringLiteral("X-DDE-Exec=[print(\"%1\")]"),
        QString(),
        QStringLiteral("[Desktop Action PrintTo]"),
        QStringLiteral("Name=Print To"),
        exec + QStringLiteral(" printto"),
        QStringLiteral("X-DDE-Exec=[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ShellRegistration::MimePackage() const
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <icon name=\"%3\"/>\n"
                          "    <glob pattern=\"*%4\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QString::fromLatin1(kOwnMimeType), m_type.name.toHtmlEscaped(), m_type.id, m_type.extension);
}

QString ShellRegistration::MimeTypeForExtension(const QString& extension)
{
    const QString pattern = QLatin1Char('*') + extension;
    QString best;
    int bestWeight = -1;
    // globs2 lines: weight:type:pattern[:flags], the user's database first.
    for (const QString& folder : DataFolders())
        for (const QByteArray& rawLine : ReadFile(folder + QStringLiteral("/mime/globs2")).split('\n')) {
            const QStringList fields = QString::fromUtf8(rawLine).split(QLatin1Char(':'));
            if (fields.size() < 3 || fields[0].startsWith(QLatin1Char('#')))
                continue;
            const bool caseSensitive = fields.size() > 3 && fields[3].contains(QStringLiteral("cs"));
            if (fields[2].compare(pattern, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
                continue;
            const int weight = fields[0].toInt();
            if (weight > bestWeight) {
                best = fields[1];
                bestWeight = weight;
            }
        }
    return best;
}

QString ShellRegistration::DefaultApplication(const QString& mimeType)
{
    for (const QString& file : MimeAppsFiles())
        for (const QString& id : DefaultsIn(file, mimeType))
            if (IsInstalledApplication(id.trimmed()))
                return id.trimmed();
    return {};
}

bool ShellRegistration::Register()
{
    QString mimeType = MimeTypeForExtension(m_type.extension);
    bool mimeChanged = false;
    if (mimeType.isEmpty() || QFileInfo::exists(MimePackagePath())) {
        mimeType = QString::fromLatin1(kOwnMimeType);
        mimeChanged = WriteIfChanged(MimePackagePath(), MimePackage().toUtf8());
    }
    const bool entryChanged = WriteIfChanged(DesktopEntryPath(), DesktopEntry(mimeType).toUtf8());
    bool iconsChanged = false;
    for (int size : kIconSizes)
        iconsChanged = WriteIfChanged(IconPath(size), Png(m_icon, size)) || iconsChanged;
    bool defaultChanged = false;
    if (DefaultApplication(mimeType).isEmpty())
        defaultChanged = WriteIfChanged(MimeAppsPath(), EditDefaults(ReadFile(MimeAppsPath()), mimeType, DesktopFileId(), true));

    if (mimeChanged)
        RunToolIfInstalled(QStringLiteral("update-mime-database"), {DataHome() + QStringLiteral("/mime")});
    if (entryChanged)
        RunToolIfInstalled(QStringLiteral("update-desktop-database"), {QStringLiteral("-q"), DataHome() + QStringLiteral("/applications")});
    return mimeChanged || entryChanged || iconsChanged || defaultChanged;
}

void ShellRegistration::Unregister()
{
    const QString dataHome = DataHome();
    const QString applications = dataHome + QStringLiteral("/applications");
    if (QFile::remove(DesktopEntryPath())) {
        RunToolIfInstalled(QStringLiteral("update-desktop-database"), {QStringLiteral("-q"), applications});
        // A cache that lists nothing is all that the tool leaves of an emptied folder.
        const QStringList left = QDir(applications).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (left == QStringList{QStringLiteral("mimeinfo.cache")} &&
            ReadFile(applications + QStringLiteral("/mimeinfo.cache")).trimmed() == "[MIME Cache]")
            QFile::remove(applications + QStringLiteral("/mimeinfo.cache"));
        RemoveEmptyFolders(applications, dataHome);
    }
    for (int size : kIconSizes)
        if (QFile::remove(IconPath(size)))
            RemoveEmptyFolders(QFileInfo(IconPath(size)).absolutePath(), dataHome);
    if (QFile::remove(MimePackagePath())) {
        const QString mime = dataHome + QStringLiteral("/mime");
        // With no package left, what remains in the folder is the database built from ours.
        if (QDir(mime + QStringLiteral("/packages")).isEmpty())
            QDir(mime).removeRecursively();
        else
            RunToolIfInstalled(QStringLiteral("update-mime-database"), {mime});
        RemoveEmptyFolders(mime, dataHome);
    }
    const QString mimeApps = MimeAppsPath();
    if (QFileInfo::exists(mimeApps)) {
        const QByteArray before = ReadFile(mimeApps);
        const QByteArray after = EditDefaults(before, QString::fromLatin1(kOwnMimeType), DesktopFileId(), false);
        // The entry may be under the type the database gave: take ours out of every type.
        QByteArray edited = after;
        const QString type = MimeTypeForExtension(m_type.extension);
        if (!type.isEmpty())
            edited = EditDefaults(edited, type, DesktopFileId(), false);
        if (edited.isEmpty())
            QFile::remove(mimeApps);
        else if (edited != before)
            WriteIfChanged(mimeApps, edited);
    }
}
