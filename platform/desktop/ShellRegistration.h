#pragma once

#include <QIcon>
#include <QString>

// A document type made known to a freedesktop desktop, per user: a desktop entry with the open,
// print and print-to commands, the document icon, the MIME type of the extension (our own
// definition only where the user's MIME database has none) and, where the user has no default
// application for that type, this program as the default. Nothing is rewritten when nothing
// changed, and the database tools run only after a change, and only where installed.
class ShellRegistration {
public:
    struct FileType {
        QString id;        // "Model.Document": the desktop entry's name and the icon's
        QString name;      // "VRML Document"
        QString extension; // ".wrl"
    };

    ShellRegistration(FileType type, QString program, QIcon icon);

    // Writes what is missing or out of date; TRUE when something changed.
    bool Register();
    // Removes what Register wrote, and the folders that this leaves empty.
    void Unregister();

    QString DesktopFileId() const { return m_type.id + QStringLiteral(".desktop"); }
    QString DesktopEntryPath() const;
    QString IconPath(int size) const;
    QString MimePackagePath() const;
    static QString MimeAppsPath();
    QString DesktopEntry(const QString& mimeType) const;

    // The type that the user's MIME database gives a name with this extension; empty when none.
    static QString MimeTypeForExtension(const QString& extension);
    // The desktop file id of the user's default application for a type; empty when none.
    static QString DefaultApplication(const QString& mimeType);

    // The type defined where no type claims the extension.
    static constexpr const char* kOwnMimeType = "model/vrml";
    static constexpr int kIconSizes[] = {16, 32};

private:
    QString MimePackage() const;

    FileType m_type;
    QString m_program;
    QIcon m_icon;
};
