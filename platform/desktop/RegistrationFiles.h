#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The file work of a registration: what it writes is written only when it changed, so that a
// registration that stands touches nothing; what it removes takes the folders that it empties.
class RegistrationFiles {
public:
    // The file's bytes; empty when it cannot be read.
    static QByteArray Read(const QString& path);
    // TRUE when the file had to be written.
    static bool WriteIfChanged(const QString& path, const QByteArray& content);
    // Removes the folder and those above it that are left empty, up to (not including) base.
    static void RemoveEmptyFolders(const QString& folder, const QString& base);
    // Runs one of the desktop's database tools, where it is installed, and waits for it.
    static void RunToolIfInstalled(const QString& tool, const QStringList& arguments);
};
