/*
 * Loads a JSON object of two maps, files by path and defaults by MIME type, changes them in memory
 * and writes them back. The Note and Forget methods touch only these maps, so Save has to follow
 * them for a change to outlive the object.
 */
#include "RegistrationRecord.h"

#include "RegistrationFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// These are the keys of the file on disk; with one renamed, what earlier records hold under it
// would read as missing.
constexpr const char* kFiles = "files";
constexpr const char* kDefaults = "defaults";
constexpr const char* kLine = "addedLine";
constexpr const char* kSection = "addedSection";
constexpr const char* kLineEnd = "addedLineEnd";
constexpr const char* kCreatedFile = "createdFile";

} // namespace

RegistrationRecord::RegistrationRecord(QString path) : m_path(std::move(path))
{
    // A missing, refused or malformed file gives an empty object here, and so two empty maps.
    const QJsonObject record = QJsonDocument::fromJson(RegistrationFiles::Read(m_path).bytes).object();
    m_files = record.value(QLatin1String(kFiles)).toObject();
    m_defaults = record.value(QLatin1String(kDefaults)).toObject();
}

QStringList RegistrationRecord::Files() const
{
    // A copy of the keys, so a caller may forget files while it goes through them.
    return m_files.keys();
}

QByteArray RegistrationRecord::FingerprintOf(const QString& file) const
{
    return m_files.value(file).toString().toLatin1();
}

void RegistrationRecord::NoteFile(const QString& file, const QByteArray& content)
{
    m_files.insert(file, QString::fromLatin1(RegistrationFiles::Fingerprint(content)));
}

void RegistrationRecord::ForgetFile(const QString& file)
{
    m_files.remove(file);
}

QStringList RegistrationRecord::DefaultTypes() const
{
    return m_defaults.keys();
}

std::optional<RegistrationRecord::Default> RegistrationRecord::DefaultOf(const QString& mimeType) const
{
    if (!m_defaults.contains(mimeType))
        return std::nullopt;
    const QJsonObject entry = m_defaults.value(mimeType).toObject();
    Default added;
    // A field that is absent from the entry reads as false or as empty.
    added.addition.line = entry.value(QLatin1String(kLine)).toBool();
    added.addition.section = entry.value(QLatin1String(kSection)).toBool();
    added.addition.lineEnd = entry.value(QLatin1String(kLineEnd)).toString().toLatin1();
    added.createdFile = entry.value(QLatin1String(kCreatedFile)).toBool();
    return added;
}

void RegistrationRecord::NoteDefault(const QString& mimeType, const Default& added)
{
    m_defaults.insert(mimeType, QJsonObject{{QLatin1String(kLine), added.addition.line},
                                            {QLatin1String(kSection), added.addition.section},
                                            {QLatin1String(kLineEnd), QString::fromLatin1(added.addition.lineEnd)},
                                            {QLatin1String(kCreatedFile), added.createdFile}});
}

void RegistrationRecord::ForgetDefault(const QString& mimeType)
{
    m_defaults.remove(mimeType);
}

void RegistrationRecord::Save() const
{
    if (!m_files.isEmpty() || !m_defaults.isEmpty()) {
        const QJsonObject record{{QLatin1String(kFiles), m_files}, {QLatin1String(kDefaults), m_defaults}};
        // QJsonObject keeps its keys sorted, so equal maps give equal bytes and WriteIfChanged
        // leaves the file alone.
        RegistrationFiles::WriteIfChanged(m_path, QJsonDocument(record).toJson());
        return;
    }
    // Only a file that Read accepted is deleted; something refused at the path stays. The rmdir
    // fails on a folder that still holds anything.
    if (RegistrationFiles::Read(m_path).state == RegistrationFiles::State::Read) {
        QFile::remove(m_path);
        QDir().rmdir(QFileInfo(m_path).absolutePath());
    }
}
