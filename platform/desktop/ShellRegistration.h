#pragma once

#include <QIcon>
#include <QString>

struct DesktopFilesResource;

// A document type made known to a freedesktop desktop, per user: the desktop entry that starts
// this copy of the program, the document icon, the MIME type of the extension (the program's own
// definition only where the user's MIME database has none) and, where the user has no default
// application for that type, this program as the default. The entry and the definition are made
// from the program's desktop files for the type (AfxFindDesktopFiles). Nothing is rewritten when
// nothing changed, and the database tools run only after a change, and only where installed.
class ShellRegistration {
public:
    struct FileType {
        QString id;        // "Model.Document": the desktop entry's name and the icon's
        QString extension; // ".wrl"
    };

    ShellRegistration(FileType type, QString program, QIcon icon);

    // Writes what is missing or out of date; TRUE when something changed. A type for which the
    // program has no desktop files is not registered.
    bool Register();
    // Removes what Register wrote, and the folders that this leaves empty.
    void Unregister();

    static constexpr int kIconSizes[] = {16, 32};

private:
    QString DesktopFileId() const;
    QString DesktopEntryPath() const;
    QString IconPath(int size) const;
    QString MimePackagePath() const;
    static QString MimeAppsPath();
    QByteArray OwnMimePackage() const;
    // The type that the program's MIME package defines; empty without one.
    QString OwnMimeType() const;

    FileType m_type;
    QString m_program;
    QIcon m_icon;
    const DesktopFilesResource* m_files;
};
