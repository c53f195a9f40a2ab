// The profile: the input is the whole profile file. The application reads it as its start-up
// does (recent files, preview pages, colours), builds the recent-file menu and writes it back
// as its exit does.
#include "app/DravikApp.h"
#include "platform/docview/application/RecentFileList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString s_profilePath;
int s_run = 0;

void WriteProfile(const uint8_t* data, size_t size)
{
    QFile file(s_profilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    // Each input gets a time stamp of its own, so that the settings never take it for the
    // file they read the last time.
    const struct timespec times[2] = {{1'000'000'000 + ++s_run, 0}, {1'000'000'000 + s_run, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(s_profilePath).constData(), times, 0) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's warnings about odd values would drown the fuzzer's own output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The program reads its profile with its application object in place, and a stored value
    // may be of a type that needs it (a picture, say); the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    static const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (!config.isValid() || !QDir().mkpath(config.filePath(QStringLiteral("Morvane"))))
        std::abort();
    s_profilePath = config.filePath(QStringLiteral("Morvane/Dravik.conf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteProfile(data, size);
    CDravikApp app;
    app.SetRegistryKey("Morvane");
    if (app.ProfilePath() != s_profilePath)
        std::abort();
    app.LoadStdProfileSettings(10);
    app.LoadColorSettings();
    if (app.m_crBackColor > 0xFFFFFF || app.m_crLightAmbientColor > 0xFFFFFF)
        std::abort();
    const CRecentFileList* recent = app.RecentFileList();
    if (!recent || recent->Count() > 10)
        std::abort();
    for (int i = 0; i < recent->Count(); ++i)
        if ((*recent)[i].isEmpty())
            std::abort();
    if (app.RecentFileMenuLabels().size() != recent->Count())
        std::abort();
    app.ExitInstance();
    return 0;
}
