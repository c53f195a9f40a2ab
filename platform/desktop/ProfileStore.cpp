#include "ProfileStore.h"

#include "XdgPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

ProfileStore::ProfileStore() = default;

ProfileStore::~ProfileStore() = default;

QString ProfileStore::PathOf(const QString& key, const QString& name)
{
    if (key.isEmpty())
        return {};
    // Worked out here rather than by QSettings, which fixes the configuration folder once per
    // process.
    return XdgPaths::ConfigHome() + QLatin1Char('/') + key + QLatin1Char('/') + name + QStringLiteral(".conf");
}

void ProfileStore::Open(const QString& path)
{
    m_path = path;
    // Anything but a plain file there is left alone: reading a FIFO would wait for a writer
    // forever, and a folder or a device cannot hold settings. The run then keeps none.
    if (const QFileInfo file(path); file.exists() && !file.isFile()) {
        m_settings.reset();
        std::fprintf(stderr, "%s: %s is not a file; no settings are read or kept\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(path));
        return;
    }
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

int ProfileStore::ReadInt(const QString& section, const QString& entry, int defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    m_settings->beginGroup(section);
    const QVariant value = m_settings->value(entry);
    m_settings->endGroup();
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool ProfileStore::WriteInt(const QString& section, const QString& entry, int value)
{
    if (!m_settings)
        return false;
    m_settings->beginGroup(section);
    m_settings->setValue(entry, value);
    m_settings->endGroup();
    return true;
}

QString ProfileStore::ReadString(const QString& section, const QString& entry, const QString& defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    m_settings->beginGroup(section);
    const QVariant value = m_settings->value(entry);
    m_settings->endGroup();
    return value.isValid() ? value.toString() : defaultValue;
}

bool ProfileStore::WriteString(const QString& section, const QString& entry, const QString& value)
{
    if (!m_settings)
        return false;
    m_settings->beginGroup(section);
    if (value.isEmpty())
        m_settings->remove(entry);
    else
        m_settings->setValue(entry, value);
    m_settings->endGroup();
    return true;
}

void ProfileStore::Flush()
{
    if (!m_settings)
        return;
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError)
        std::fprintf(stderr, "%s: the settings could not be written to %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(m_path));
}

void ProfileStore::Remove()
{
    // Closed first, so that changes still pending cannot write the file back once it is gone.
    m_settings.reset();
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    // The key folder goes too when nothing else is left in it; rmdir leaves a non-empty one alone.
    QDir().rmdir(QFileInfo(m_path).absolutePath());
}
