#include "ProfileStore.h"

#include "XdgPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <utility>

namespace {

// How long the changes after a write may gather before the next: a burst of them (several files
// opened at once, a colour chosen) makes one write, and a run that ends abnormally loses at most
// what changed this long before.
constexpr int kWriteDelayMs = 500;

} // namespace

ProfileStore::ProfileStore()
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(kWriteDelayMs);
    m_writeTimer.callOnTimeout([this] { Flush(); });
}

ProfileStore::~ProfileStore()
{
    Flush();
}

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
    Flush();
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
    const QVariant value = Value({section, entry});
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
    const Key key{section, entry};
    if (const QVariant current = Value(key); !current.isValid() || current.toString() != QString::number(value))
        Change(key, value);
    return true;
}

QString ProfileStore::ReadString(const QString& section, const QString& entry, const QString& defaultValue) const
{
    const QVariant value = Value({section, entry});
    return value.isValid() ? value.toString() : defaultValue;
}

bool ProfileStore::WriteString(const QString& section, const QString& entry, const QString& value)
{
    if (!m_settings)
        return false;
    const Key key{section, entry};
    const QVariant current = Value(key);
    if (value.isEmpty() ? current.isValid() : !current.isValid() || current.toString() != value)
        Change(key, value.isEmpty() ? QVariant() : QVariant(value));
    return true;
}

QVariant ProfileStore::Value(const Key& key) const
{
    if (!m_settings)
        return {};
    if (const auto waiting = m_pending.find(key); waiting != m_pending.end())
        return waiting->second;
    m_settings->beginGroup(key.first);
    const QVariant value = m_settings->value(key.second);
    m_settings->endGroup();
    return value;
}

void ProfileStore::Change(const Key& key, const QVariant& value)
{
    m_pending[key] = value;
    if (!m_writeTimer.isActive())
        m_writeTimer.start();
}

void ProfileStore::Flush()
{
    m_writeTimer.stop();
    if (!m_settings || m_pending.empty())
        return;
    for (const auto& [key, value] : std::exchange(m_pending, {})) {
        m_settings->beginGroup(key.first);
        if (value.isValid())
            m_settings->setValue(key.second, value);
        else
            m_settings->remove(key.second);
        m_settings->endGroup();
    }
    // Written beside the file and renamed over it: a run that ends meanwhile leaves the old one.
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError && !std::exchange(m_failureReported, true))
        std::fprintf(stderr, "%s: the settings could not be written to %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(m_path));
}

void ProfileStore::Remove()
{
    // Closed first, so that changes still waiting cannot write the file back once it is gone.
    m_writeTimer.stop();
    m_pending.clear();
    m_settings.reset();
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    // The key folder goes too when nothing else is left in it; rmdir leaves a non-empty one alone.
    QDir().rmdir(QFileInfo(m_path).absolutePath());
}
