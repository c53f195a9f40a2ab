#pragma once

#include "MimeAppsDefaults.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// What a registration wrote for the user, kept in the program's data folder so that removing
// the registration takes that and nothing else: each file with the fingerprint of the bytes
// written, and each default added to mimeapps.list with what the addition brought.
class RegistrationRecord {
public:
    struct Default {
        MimeAppsDefaults::Addition addition;
        bool createdFile = false; // mimeapps.list did not exist before
    };

    // The record at path, empty when there is none or it cannot be read.
    explicit RegistrationRecord(QString path);

    QStringList Files() const;
    // The fingerprint of the bytes written to the file; empty when it is not recorded.
    QByteArray FingerprintOf(const QString& file) const;
    void NoteFile(const QString& file, const QByteArray& content);
    void ForgetFile(const QString& file);

    QStringList DefaultTypes() const;
    std::optional<Default> DefaultOf(const QString& mimeType) const;
    void NoteDefault(const QString& mimeType, const Default& added);
    void ForgetDefault(const QString& mimeType);

    // Writes the record when it changed; a record with nothing left in it is removed, and the
    // folder with it when that is left empty.
    void Save() const;

private:
    QString m_path;
    QJsonObject m_files;
    QJsonObject m_defaults;
};
