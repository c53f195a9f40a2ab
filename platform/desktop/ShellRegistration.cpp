#include "ShellRegistration.h"

#include "DesktopEntryTemplate.h"
#include "MimeAppsDefaults.h"
#include "MimeGlobs.h"
#include "MimePackage.h"
#include "RegistrationFiles.h"
#include "Resources.h"
#include "XdgPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray Png(const QIcon& icon, int size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(size, size).toImage().save(&buffer, "PNG");
    return bytes;
}

} // namespace

ShellRegistration::ShellRegistration(FileType type, QString program, QIcon icon)
    : m_type(std::move(type)), m_program(std::move(program)), m_icon(std::move(icon)),
      m_files(AfxFindDesktopFiles(m_type.id))
{
}

QString ShellRegistration::DesktopFileId() const
{
    return m_type.id + QStringLiteral(".desktop");
}

QString ShellRegistration::DesktopEntryPath() const
{
    return XdgPaths::DataHome() + QStringLiteral("/applications/") + DesktopFileId();
}

QString ShellRegistration::IconPath(int size) const
{
    return XdgPaths::DataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size) + m_type.id + QStringLiteral(".png");
}

QString ShellRegistration::MimePackagePath() const
{
    return XdgPaths::DataHome() + QStringLiteral("/mime/packages/") + m_type.id + QStringLiteral(".xml");
}

QString ShellRegistration::MimeAppsPath()
{
    return XdgPaths::ConfigHome() + QStringLiteral("/mimeapps.list");
}

QByteArray ShellRegistration::OwnMimePackage() const
{
    return m_files ? RegistrationFiles::Read(QString::fromUtf8(m_files->mimePackage)) : QByteArray();
}

QString ShellRegistration::OwnMimeType() const
{
    return MimePackage::DefinedType(OwnMimePackage());
}

bool ShellRegistration::Register()
{
    if (!m_files)
        return false;
    QString mimeType = MimeGlobs::TypeForExtension(m_type.extension);
    bool mimeChanged = false;
    if (mimeType.isEmpty() || QFileInfo::exists(MimePackagePath())) {
        const QByteArray package = OwnMimePackage();
        mimeType = MimePackage::DefinedType(package);
        mimeChanged = RegistrationFiles::WriteIfChanged(MimePackagePath(), package);
    }
    const DesktopEntryTemplate entry(RegistrationFiles::Read(QString::fromUtf8(m_files->entry)));
    const bool entryChanged = RegistrationFiles::WriteIfChanged(DesktopEntryPath(), entry.EntryFor(m_program, mimeType));
    bool iconsChanged = false;
    for (int size : kIconSizes)
        iconsChanged = RegistrationFiles::WriteIfChanged(IconPath(size), Png(m_icon, size)) || iconsChanged;
    bool defaultChanged = false;
    if (MimeAppsDefaults::DefaultApplication(mimeType).isEmpty())
        defaultChanged = RegistrationFiles::WriteIfChanged(
            MimeAppsPath(), MimeAppsDefaults::AddDefault(RegistrationFiles::Read(MimeAppsPath()), mimeType, DesktopFileId()));

    const QString dataHome = XdgPaths::DataHome();
    if (mimeChanged)
        RegistrationFiles::RunToolIfInstalled(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    if (entryChanged)
        RegistrationFiles::RunToolIfInstalled(QStringLiteral("update-desktop-database"),
                                              {QStringLiteral("-q"), dataHome + QStringLiteral("/applications")});
    return mimeChanged || entryChanged || iconsChanged || defaultChanged;
}

void ShellRegistration::Unregister()
{
    const QString dataHome = XdgPaths::DataHome();
    const QString applications = dataHome + QStringLiteral("/applications");
    if (QFile::remove(DesktopEntryPath())) {
        RegistrationFiles::RunToolIfInstalled(QStringLiteral("update-desktop-database"), {QStringLiteral("-q"), applications});
        // A cache that lists nothing is all that the tool leaves of an emptied folder.
        const QStringList left = QDir(applications).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (left == QStringList{QStringLiteral("mimeinfo.cache")} &&
            RegistrationFiles::Read(applications + QStringLiteral("/mimeinfo.cache")).trimmed() == "[MIME Cache]")
            QFile::remove(applications + QStringLiteral("/mimeinfo.cache"));
        RegistrationFiles::RemoveEmptyFolders(applications, dataHome);
    }
    for (int size : kIconSizes)
        if (QFile::remove(IconPath(size)))
            RegistrationFiles::RemoveEmptyFolders(QFileInfo(IconPath(size)).absolutePath(), dataHome);
    if (QFile::remove(MimePackagePath())) {
        const QString mime = dataHome + QStringLiteral("/mime");
        // With no package left, what remains in the folder is the database built from ours.
        if (QDir(mime + QStringLiteral("/packages")).isEmpty())
            QDir(mime).removeRecursively();
        else
            RegistrationFiles::RunToolIfInstalled(QStringLiteral("update-mime-database"), {mime});
        RegistrationFiles::RemoveEmptyFolders(mime, dataHome);
    }
    const QString mimeApps = MimeAppsPath();
    if (QFileInfo::exists(mimeApps)) {
        const QByteArray before = RegistrationFiles::Read(mimeApps);
        // The entry may be under the type the database gave: take ours out of both types.
        QByteArray edited = before;
        for (const QString& type : {OwnMimeType(), MimeGlobs::TypeForExtension(m_type.extension)})
            if (!type.isEmpty())
                edited = MimeAppsDefaults::RemoveDefault(edited, type, DesktopFileId());
        if (edited.isEmpty())
            QFile::remove(mimeApps);
        else if (edited != before)
            RegistrationFiles::WriteIfChanged(mimeApps, edited);
    }
}
