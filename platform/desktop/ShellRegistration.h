#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class RegistrationRecord;
struct DesktopFilesResource;

// A document type made known to a freedesktop desktop, per user: the desktop entry that starts
// this copy of the program, with the program's icons; the file managers' service menu that
// prints a document of the type; the document icon; the MIME type of the extension (the
// program's own definition only where the user's MIME database has none) and, where the user has
// no default application for that type, this program as the default. The entry, the menu, the
// program's icons and the definition come from the program's desktop files for the type
// (AfxFindDesktopFiles). What an installation for all users already provides (an entry, a menu,
// an icon, the definition in the system's data folders) is not written again for the user.
// Nothing is rewritten when nothing changed, and the database tools run only after a change, and
// only where installed. What was written is recorded in the program's data folder; unregistering
// removes that, as long as it is as it was written.
class ShellRegistration {
public:
    struct FileType {
        QString id;        // "Model.Document": the desktop entry's name and the icon's
        QString extension; // ".wrl"
    };

    // dataFolder: the program's own folder of the user's data, where the record is kept.
    ShellRegistration(FileType type, QString program, QIcon icon, QString dataFolder);

    // Writes what is missing or out of date; TRUE when something changed. A type for which the
    // program has no desktop files is not registered.
    bool Register();
    // Removes what Register wrote, and the folders that this leaves empty.
    void Unregister();

    // The sizes in which the document icon is written.
    static constexpr int kIconSizes[] = {16, 32};

private:
    QString DesktopFileId() const;
    QString DesktopEntryPath() const;
    QString IconPath(int size) const;
    QString ServiceMenuPath() const;
    // The service menu's path under a data folder.
    QString ServiceMenuFile() const;
    // The program's icons, by their paths under a data folder's icons/.
    QStringList ProgramIcons() const;
    QString MimePackagePath() const;
    QString RecordPath() const;
    static QString MimeAppsPath();
    QByteArray OwnMimePackage() const;
    // The MIME type of the extension, and whether the program's package was written or removed.
    QString RegisterMimeType(RegistrationRecord& record, bool* changed) const;
    // The service menu, written or removed; TRUE when it changed.
    bool RegisterServiceMenu(RegistrationRecord& record, const QString& mimeType) const;
    // The document icon in its sizes and the program's icons, written or removed; TRUE when one
    // changed. The path of each goes to paths.
    bool RegisterIcons(RegistrationRecord& record, QStringList* paths) const;
    // What the system's data folders provide of the registration.
    bool SystemHasEntry() const;
    bool SystemHasIcon(int size) const;
    QString SystemMimePackage() const;

    FileType m_type;
    QString m_program;
    QIcon m_icon;
    QString m_dataFolder;
    const DesktopFilesResource* m_files;
};
