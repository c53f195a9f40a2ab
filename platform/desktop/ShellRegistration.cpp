/*
 * Installs a file type for the current user under the XDG folders and takes it out again. Register
 * first settles the MIME type, which the desktop entry, the service menu and the default need,
 * then writes each piece or, where the system's folders already supply it, removes the user's own
 * copy. WriteOwn, RemoveOwn and the two functions for defaults keep a RegistrationRecord in step
 * with the files, and Unregister goes by what that record lists. Register saves the record before
 * it runs the desktop's tools, and runs those only for what changed.
 */
#include "ShellRegistration.h"

#include "DesktopEntryTemplate.h"
#include "MimeAppsDefaults.h"
#include "MimeGlobs.h"
#include "MimePackage.h"
#include "RegistrationFiles.h"
#include "RegistrationRecord.h"
#include "Resources.h"
#include "XdgPaths.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

using State = RegistrationFiles::State;

// What update-mime-database builds from the packages; a folder with no package holds nothing else of it.
const char* const kMimeDatabaseFiles[] = {"XMLnamespaces", "aliases", "generic-icons", "globs",   "globs2", "icons",
                                          "magic",         "mime.cache", "subclasses", "treemagic", "types", "version"};

QByteArray Png(const QIcon& icon, int size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(size, size).toImage().save(&buffer, "PNG");
    return bytes;
}

QByteArray ReadResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A plain file at the path under one of the system's data folders; empty when none has one.
QString SystemFile(const QString& relative)
{
    const QStringList folders = XdgPaths::DataFolders();
    // Folder 0 is the user's own, so the search starts at 1: a file that the registration wrote
    // must not pass for the system's.
    for (qsizetype i = 1; i < folders.size(); ++i)
        if (const QString path = folders[i] + QLatin1Char('/') + relative; QFileInfo(path).isFile())
            return path;
    return {};
}

// Writes the file and records it as the registration's; TRUE when it had to be written.
bool WriteOwn(RegistrationRecord& record, const QString& path, const QByteArray& content, bool executable = false)
{
    const std::optional<bool> written = RegistrationFiles::WriteIfChanged(path, content, executable);
    // A refused or failed write leaves the record as it was. Bytes that were already in place are
    // recorded like written ones, which fills a lost record again.
    if (!written)
        return false;
    record.NoteFile(path, content);
    return *written;
}

// Removes a file that the registration wrote, while it is as it was written; TRUE when removed.
bool RemoveOwn(RegistrationRecord& record, const QString& path)
{
    const QByteArray fingerprint = record.FingerprintOf(path);
    if (fingerprint.isEmpty())
        return false;
    const RegistrationFiles::Content current = RegistrationFiles::Read(path);
    // The record is kept here, so a later run can try again once the file can be read.
    if (current.state == State::Refused)
        return false;
    // Forgotten before the checks below: a missing file leaves nothing to take back, and a changed
    // one now counts as the user's.
    record.ForgetFile(path);
    if (current.state == State::Missing)
        return false;
    if (RegistrationFiles::Fingerprint(current.bytes) != fingerprint) {
        RegistrationFiles::Note(path + QStringLiteral(" has changed since it was registered; it is left as it is"));
        return false;
    }
    return QFile::remove(path);
}

bool AddOwnDefault(RegistrationRecord& record, const QString& path, const QString& mimeType, const QString& id)
{
    const RegistrationFiles::Content current = RegistrationFiles::Read(path);
    if (current.state == State::Refused)
        return false;
    RegistrationRecord::Default added;
    added.createdFile = current.state == State::Missing;
    // AddDefault gets added.addition to fill in while the new text is made, so that the record can
    // hold what this edit brought. It is noted only once the write has succeeded.
    if (!RegistrationFiles::Write(path, MimeAppsDefaults::AddDefault(current.bytes, mimeType, id, &added.addition)))
        return false;
    record.NoteDefault(mimeType, added);
    return true;
}

// Takes out a default that the registration added; TRUE when the list changed.
bool RemoveOwnDefault(RegistrationRecord& record, const QString& path, const QString& mimeType, const QString& id)
{
    const std::optional<RegistrationRecord::Default> added = record.DefaultOf(mimeType);
    const RegistrationFiles::Content current = RegistrationFiles::Read(path);
    if (!added || current.state == State::Refused)
        return false;
    const QByteArray edited = MimeAppsDefaults::RemoveDefault(current.bytes, mimeType, id, added->addition);
    // Nothing is left of the addition when the list is gone or the edit changes nothing, so only
    // the record is cleared.
    if (current.state == State::Missing || edited == current.bytes) {
        record.ForgetDefault(mimeType);
        return false;
    }
    // Checked first because deleting or replacing a file needs write access to its folder, not to
    // the file, and would pass over a read-only mark. The record stays for a later run.
    if (!QFileInfo(path).isWritable()) {
        RegistrationFiles::Note(path + QStringLiteral(" is read-only; it is left as it is"));
        return false;
    }
    // A list that the registration created and left empty goes; a link keeps pointing at its target.
    const bool removed = edited.isEmpty() && added->createdFile && !QFileInfo(path).isSymLink() && QFile::remove(path);
    if (!removed && !RegistrationFiles::Write(path, edited))
        return false;
    record.ForgetDefault(mimeType);
    return true;
}

// The user's MIME database built again after the program's package went; with no package left at
// all, what the tool built goes too, and the folders that this empties.
void RebuildMimeDatabase(const QString& dataHome)
{
    const QString mime = dataHome + QStringLiteral("/mime");
    RegistrationFiles::RunToolIfInstalled(QStringLiteral("update-mime-database"), {mime});
    const QString packages = mime + QStringLiteral("/packages");
    constexpr QDir::Filters anything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // Any entry here, hidden ones included, may be another package that still feeds the database,
    // so the database stays.
    if (!QDir(packages).isEmpty(anything))
        return;
    for (const char* file : kMimeDatabaseFiles)
        QFile::remove(mime + QLatin1Char('/') + QLatin1String(file));
    // The tool leaves a media type's folder behind, empty, when its last type goes.
    for (const QString& media : QDir(mime).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        RegistrationFiles::RemoveEmptyFolders(mime + QLatin1Char('/') + media, dataHome);
    RegistrationFiles::RemoveEmptyFolders(packages, dataHome);
    // Called on its own because the climb from a packages folder that is already gone stops at
    // once.
    RegistrationFiles::RemoveEmptyFolders(mime, dataHome);
}

// The desktop's index of the user's entries brought up to date after the entry changed.
void RefreshApplications(const QString& dataHome, bool entryRemoved)
{
    const QString applications = dataHome + QStringLiteral("/applications");
    RegistrationFiles::RunToolIfInstalled(QStringLiteral("update-desktop-database"), {QStringLiteral("-q"), applications});
    if (!entryRemoved)
        return;
    // A cache that lists nothing is all that the tool leaves of an emptied folder.
    const QString cache = applications + QStringLiteral("/mimeinfo.cache");
    // With "other.desktop" beside the cache the list has two names and the cache stays, even when
    // it lists no types.
    const QStringList left = QDir(applications).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (left == QStringList{QStringLiteral("mimeinfo.cache")} &&
        RegistrationFiles::Read(cache).bytes.trimmed() == "[MIME Cache]")
        QFile::remove(cache);
    RegistrationFiles::RemoveEmptyFolders(applications, dataHome);
}

} // namespace

// The lookup uses m_type.id and not type.id, since type has been moved from; it needs m_type
// declared before m_files, as members are initialised in declaration order. A null result makes
// Register do nothing.
ShellRegistration::ShellRegistration(FileType type, QString program, QIcon icon, QString dataFolder)
    : m_type(std::move(type)), m_program(std::move(program)), m_icon(std::move(icon)), m_dataFolder(std::move(dataFolder)),
      m_files(AfxFindDesktopFiles(m_type.id))
{
}

QString ShellRegistration::DesktopFileId() const
{
    return m_type.id + QStringLiteral(".desktop");
}

QString ShellRegistration::DesktopEntryPath() const
{
    return XdgPaths::DataHome() + QStringLiteral("/applications/") + DesktopFileId();
}

QString ShellRegistration::IconPath(int size) const
{
    // Both %1 take the size: 48 gives icons/hicolor/48x48/apps/.
    return XdgPaths::DataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size) + m_type.id + QStringLiteral(".png");
}

QString ShellRegistration::ServiceMenuPath() const
{
    return XdgPaths::DataHome() + QLatin1Char('/') + ServiceMenuFile();
}

QString ShellRegistration::ServiceMenuFile() const
{
    return QStringLiteral("kio/servicemenus/") + DesktopFileId();
}

// The pictures' paths relative to their resource folder: with ":/icons", 7 characters, mid(8)
// makes "hicolor/a.png" of ":/icons/hicolor/a.png". m_files must not be null.
QStringList ShellRegistration::ProgramIcons() const
{
    const QString folder = QString::fromUtf8(m_files->icons);
    QStringList icons;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        icons.append(it.next().mid(folder.size() + 1));
    return icons;
}

QString ShellRegistration::MimePackagePath() const
{
    return XdgPaths::DataHome() + QStringLiteral("/mime/packages/") + m_type.id + QStringLiteral(".xml");
}

QString ShellRegistration::RecordPath() const
{
    return m_dataFolder + QLatin1Char('/') + m_type.id + QStringLiteral(".registration");
}

QString ShellRegistration::MimeAppsPath()
{
    return XdgPaths::ConfigHome() + QStringLiteral("/mimeapps.list");
}

QByteArray ShellRegistration::OwnMimePackage() const
{
    return m_files ? ReadResource(QString::fromUtf8(m_files->mimePackage)) : QByteArray();
}

bool ShellRegistration::SystemHasEntry() const
{
    // The first TryExec line decides, and 8 below is the length of "TryExec=". An entry without
    // such a line counts as present.
    const QString entry = SystemFile(QStringLiteral("applications/") + DesktopFileId());
    if (entry.isEmpty())
        return false;
    // A desktop shows no entry whose TryExec names no program that is there.
    for (const QByteArray& line : RegistrationFiles::Read(entry).bytes.split('\n'))
        if (line.startsWith("TryExec="))
            return !QStandardPaths::findExecutable(QString::fromUtf8(line.mid(8).trimmed())).isEmpty();
    return true;
}

bool ShellRegistration::SystemHasIcon(int size) const
{
    // For 48 this looks in 48x48/apps for a .png, then an .xpm and an .svg; failing those, a
    // scalable SVG serves for any size.
    const QString sized = QStringLiteral("icons/hicolor/%1x%1/apps/").arg(size) + m_type.id;
    for (const char* format : {".png", ".xpm", ".svg"})
        if (!SystemFile(sized + QLatin1String(format)).isEmpty())
            return true;
    return !SystemFile(QStringLiteral("icons/hicolor/scalable/apps/") + m_type.id + QStringLiteral(".svg")).isEmpty();
}

QString ShellRegistration::SystemMimePackage() const
{
    return SystemFile(QStringLiteral("mime/packages/") + m_type.id + QStringLiteral(".xml"));
}

QString ShellRegistration::RegisterMimeType(RegistrationRecord& record, bool* changed) const
{
    // Looked up before anything is written. Register runs the database tool only later, so the
    // answer shows the state before this run.
    QString mimeType = MimeGlobs::TypeForExtension(m_type.extension);
    if (const QString systemPackage = SystemMimePackage(); !systemPackage.isEmpty()) {
        *changed = RemoveOwn(record, MimePackagePath());
        // The package is asked only when globs2 gives the extension no type, as when the system's
        // database has not been rebuilt since the package was put there.
        return mimeType.isEmpty() ? MimePackage::DefinedType(RegistrationFiles::Read(systemPackage).bytes) : mimeType;
    }
    *changed = false;
    // Once written, the package is what gives the extension its type in the user's database.
    if (mimeType.isEmpty() || QFileInfo::exists(MimePackagePath())) {
        // On a first run globs2 may know no type for ".wrl", and the package is written. On the
        // next run it knows one through that package, and the file's existence leads here again,
        // so that newer content still replaces the old. A type known from elsewhere, with no own
        // package there, is used as it stands.
        const QByteArray package = OwnMimePackage();
        mimeType = MimePackage::DefinedType(package);
        *changed = WriteOwn(record, MimePackagePath(), package);
    }
    return mimeType;
}

bool ShellRegistration::RegisterServiceMenu(RegistrationRecord& record, const QString& mimeType) const
{
    if (!SystemFile(ServiceMenuFile()).isEmpty())
        return RemoveOwn(record, ServiceMenuPath());
    // EntryFor can give no text, as for a program path with control characters; then nothing is
    // written and a menu already there stays.
    const std::optional<QByteArray> menu =
        DesktopEntryTemplate(ReadResource(QString::fromUtf8(m_files->serviceMenu))).EntryFor(m_program, mimeType);
    // KDE's file managers take a service menu from outside the system's folders only when it is executable.
    return menu && WriteOwn(record, ServiceMenuPath(), *menu, true);
}

bool ShellRegistration::RegisterIcons(RegistrationRecord& record, QStringList* paths) const
{
    bool changed = false;
    for (int size : kIconSizes) {
        // The call stands left of the ||: with changed first, the icons after the first change
        // would be skipped.
        changed = (SystemHasIcon(size) ? RemoveOwn(record, IconPath(size)) : WriteOwn(record, IconPath(size), Png(m_icon, size))) ||
                  changed;
        paths->append(IconPath(size));
    }
    for (const QString& icon : ProgramIcons()) {
        const QString relative = QStringLiteral("icons/") + icon;
        const QString path = XdgPaths::DataHome() + QLatin1Char('/') + relative;
        const QString picture = QString::fromUtf8(m_files->icons) + QLatin1Char('/') + icon;
        changed = (SystemFile(relative).isEmpty() ? WriteOwn(record, path, ReadResource(picture)) : RemoveOwn(record, path)) ||
                  changed;
        paths->append(path);
    }
    return changed;
}

bool ShellRegistration::Register()
{
    if (!m_files)
        return false;
    RegistrationRecord record(RecordPath());
    bool mimeChanged = false;
    const QString mimeType = RegisterMimeType(record, &mimeChanged);

    bool entryChanged = false;
    bool entryRemoved = false;
    if (SystemHasEntry()) {
        // An entry in the user's folder takes precedence over the system's with the same id, so
        // the user's copy has to go for the system's to show.
        entryRemoved = RemoveOwn(record, DesktopEntryPath());
        entryChanged = entryRemoved;
    } else if (const std::optional<QByteArray> entry =
                   DesktopEntryTemplate(ReadResource(QString::fromUtf8(m_files->entry))).EntryFor(m_program, mimeType)) {
        entryChanged = WriteOwn(record, DesktopEntryPath(), *entry);
    } else {
        RegistrationFiles::Note(
            QStringLiteral("no desktop entry and no service menu is written: the program's path %1 holds control characters")
                .arg(m_program));
    }

    const bool menuChanged = RegisterServiceMenu(record, mimeType);
    QStringList iconPaths;
    const bool iconsChanged = RegisterIcons(record, &iconPaths);

    // A default only for an entry that is there, and not against the user's removal of it.
    bool defaultChanged = false;
    // Comes after the entry was written or removed, so that the check for an installed application
    // can see what this run left. A default that the type already has is not replaced.
    if (MimeAppsDefaults::IsAssociationRemoved(mimeType, DesktopFileId()))
        defaultChanged = RemoveOwnDefault(record, MimeAppsPath(), mimeType, DesktopFileId());
    else if (MimeAppsDefaults::IsInstalledApplication(DesktopFileId()) &&
             MimeAppsDefaults::DefaultApplication(mimeType).isEmpty())
        defaultChanged = AddOwnDefault(record, MimeAppsPath(), mimeType, DesktopFileId());
    // Saved before the tools run, each of which may take up to 30 seconds: a run that ends
    // meanwhile has still recorded what it wrote.
    record.Save();

    const QString dataHome = XdgPaths::DataHome();
    // mimeChanged covers both writing and removing; whether the package is there now tells them
    // apart. Only a removal can leave a database and folders to be cleared.
    if (mimeChanged && QFileInfo::exists(MimePackagePath()))
        RegistrationFiles::RunToolIfInstalled(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    else if (mimeChanged)
        RebuildMimeDatabase(dataHome);
    if (entryChanged)
        RefreshApplications(dataHome, entryRemoved);
    // After a write the folder is not empty, so this has an effect only when the menu was removed.
    if (menuChanged)
        RegistrationFiles::RemoveEmptyFolders(QFileInfo(ServiceMenuPath()).absolutePath(), dataHome);
    if (iconsChanged)
        for (const QString& icon : iconPaths)
            RegistrationFiles::RemoveEmptyFolders(QFileInfo(icon).absolutePath(), dataHome);
    return mimeChanged || entryChanged || menuChanged || iconsChanged || defaultChanged;
}

void ShellRegistration::Unregister()
{
    // Does not use m_files: what goes is taken from the record, so files and types of an earlier
    // registration are covered too.
    RegistrationRecord record(RecordPath());
    const QString dataHome = XdgPaths::DataHome();
    bool entryRemoved = false;
    bool packageRemoved = false;
    for (const QString& file : record.Files()) {
        if (!RemoveOwn(record, file))
            continue;
        // The folders of these two are left for later, as the desktop's tools still have to update
        // their indexes there before the folders can be found empty.
        if (file == DesktopEntryPath())
            entryRemoved = true;
        else if (file == MimePackagePath())
            packageRemoved = true;
        else
            RegistrationFiles::RemoveEmptyFolders(QFileInfo(file).absolutePath(), dataHome);
    }
    if (entryRemoved)
        RefreshApplications(dataHome, true);
    if (packageRemoved)
        RebuildMimeDatabase(dataHome);
    for (const QString& type : record.DefaultTypes())
        RemoveOwnDefault(record, MimeAppsPath(), type, DesktopFileId());
    // With everything forgotten this deletes the record; what was refused stays in it for another
    // try.
    record.Save();
}
