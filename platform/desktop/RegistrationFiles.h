#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The file work of a registration. Only plain files are read, and never in a way that could
// block: anything else at a path (a FIFO, a device, a folder), a file that cannot be read and
// one too large for a registration file are refused and left alone, with a line on stderr.
// What is written is written only when it changed, so that a registration that stands touches
// nothing, and through a link into its target.
class RegistrationFiles {
public:
    enum class State { Missing, Read, Refused };
    struct Content {
        State state = State::Missing;
        QByteArray bytes;
    };

    static Content Read(const QString& path);
    // Writes the file in one step, executable for whoever may read it when asked; FALSE, with a
    // line on stderr, when it cannot be written.
    static bool Write(const QString& path, const QByteArray& content, bool executable = false);
    // Writes the file unless it already holds content: true when it was written, false when it
    // was as it should be, null when it is refused or cannot be written.
    static std::optional<bool> WriteIfChanged(const QString& path, const QByteArray& content, bool executable = false);
    // A fingerprint of content, to recognise a file that is still as it was written.
    static QByteArray Fingerprint(const QByteArray& content);
    // Removes the folder and those above it that are left empty, up to (not including) base.
    static void RemoveEmptyFolders(const QString& folder, const QString& base);
    // Runs one of the desktop's database tools, where it is installed, and waits for it.
    static void RunToolIfInstalled(const QString& tool, const QStringList& arguments);
    // A line on stderr after the program's name; control characters are shown as '?'.
    static void Note(const QString& text);
};
