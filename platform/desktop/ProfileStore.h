#pragma once

#include <QString>
#include <QTimer>
#include <QVariant>
#include <map>
#include <memory>
#include <utility>

class QSettings;

// The per-user profile: an INI file <XDG config home>/<key>/<name>.conf of sections and entries.
// While no profile is open, reads give their default and writes are refused.
//
// A change reaches the file soon after it is made: the changes of half a second go to the file
// in one atomic write, from the event loop, so that a run that ends abnormally after that (its
// display gone, a crash, SIGKILL) keeps them. A value written as it stands is no change.
class ProfileStore {
public:
    ProfileStore();
    // Writes what is still waiting.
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

    // Writes the changes to the file now, with a note on stderr the first time it cannot be
    // written.
    void Flush();
    // Closes the profile, dropping the changes that wait, and deletes its file, and the key
    // folder when nothing else is left there.
    void Remove();

private:
    using Key = std::pair<QString, QString>;

    // The entry as the file will hold it: the change waiting for it, else the file's value; an
    // invalid value when there is none.
    QVariant Value(const Key& key) const;
    // An invalid value removes the entry.
    void Change(const Key& key, const QVariant& value);

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    // The changes not yet in the file, by section and entry.
    std::map<Key, QVariant> m_pending;
    // Single shot, started by the first change after a write.
    QTimer m_writeTimer;
    bool m_failureReported = false;
};
