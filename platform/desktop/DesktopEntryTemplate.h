#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A desktop entry as installed (an application's, or a file manager's service menu), made into
// the entry of one installed copy of the program. The template names the program by a plain
// word, in TryExec and as the first argument of each Exec line; the entry names it by its path,
// and lists the MIME type that the user's database gives the document files. All else is kept
// byte for byte. Values are escaped as desktop entries require; a path with control characters
// other than tab, line feed and carriage return cannot be carried by an entry, which is then not
// made.
class DesktopEntryTemplate {
public:
    explicit DesktopEntryTemplate(QByteArray text);

    std::optional<QByteArray> EntryFor(const QString& program, const QString& mimeType) const;

private:
    QByteArray m_text;
};
