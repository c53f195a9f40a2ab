#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user profile: an INI file <XDG config home>/<key>/<name>.conf of sections and entries.
// While no profile is open, reads give their default and writes are refused.
class ProfileStore {
public:
    ProfileStore();
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // The file of a profile; empty without a key.
    static QString PathOf(const QString& key, const QString& name);

    // Opens the file at path in place of the one open so far. Anything there but a plain file is
    // refused, with a note on stderr, and no profile is open afterwards.
    void Open(const QString& path);

    // An entry that is missing or holds no number gives the default.
    int ReadInt(const QString& section, const QString& entry, int defaultValue) const;
    bool WriteInt(const QString& section, const QString& entry, int value);
    QString ReadString(const QString& section, const QString& entry, const QString& defaultValue) const;
    // An empty value removes the entry.
    bool WriteString(const QString& section, const QString& entry, const QString& value);

    // Writes the changes to the file, with a note on stderr when it cannot be written.
    void Flush();
    // Closes the profile and deletes its file, and the key folder when nothing else is left there.
    void Remove();

private:
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};
