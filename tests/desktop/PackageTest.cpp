#include "support/DocFixture.h"
#include "support/FilesUnder.h"
#include "support/RunTool.h"
#include "support/ServiceMenuCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// The Debian package as cpack builds it, unpacked into a scratch root as dpkg would install it.
TEST_F(DocFixture, ThePackageInstallsTheProgramAndDesktopFilesThatValidate)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    int code = -1;
    const QString built = RunTool(QStringLiteral(CPACK_COMMAND),
                                  {QStringLiteral("--config"), QStringLiteral(BUILD_DIR "/CPackConfig.cmake"),
                                   QStringLiteral("-B"), scratch.path()},
                                  &code, 180000);
    ASSERT_EQ(code, 0) << built.toStdString();
    const QStringList debs = QDir(scratch.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs, QStringList{QStringLiteral("dravik_1.0_amd64.deb")});
    const QString deb = scratch.filePath(debs.front());

    // The dependencies are those of the shared libraries that the program links.
    const QString depends = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    for (const char* library : {"libc6", "libqt6widgets6", "libqt6printsupport6", "libcups2", "libx11-6", "libegl1",
                                "libwayland-client0"})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(library))) << library << " missing in " << depends.toStdString();
    // Qt's Wayland platform is loaded by name, so that no shared-library dependency names it.
    EXPECT_EQ(RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Recommends")}).trimmed(),
              QStringLiteral("qt6-wayland"));

    const QString root = scratch.filePath(QStringLiteral("root"));
    RunTool(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, root}, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(FilesUnder(root), QStringList({
                         QStringLiteral("usr/bin/dravik"),
                         QStringLiteral("usr/share/applications/Model.Document.desktop"),
                         QStringLiteral("usr/share/doc/dravik/changelog.gz"),
                         QStringLiteral("usr/share/doc/dravik/copyright"),
                         QStringLiteral("usr/share/icons/hicolor/128x128/apps/com.morvane.dravik.png"),
                         QStringLiteral("usr/share/icons/hicolor/16x16/apps/Model.Document.xpm"),
                         QStringLiteral("usr/share/icons/hicolor/256x256/apps/com.morvane.dravik.png"),
                         QStringLiteral("usr/share/icons/hicolor/32x32/apps/Model.Document.xpm"),
                         QStringLiteral("usr/share/icons/hicolor/48x48/apps/com.morvane.dravik.png"),
                         QStringLiteral("usr/share/icons/hicolor/64x64/apps/com.morvane.dravik.png"),
                         QStringLiteral("usr/share/icons/hicolor/scalable/apps/com.morvane.dravik.svg"),
                         QStringLiteral("usr/share/kio/servicemenus/Model.Document.desktop"),
                         QStringLiteral("usr/share/man/man1/dravik.1.gz"),
                         QStringLiteral("usr/share/metainfo/com.morvane.dravik.metainfo.xml"),
                         QStringLiteral("usr/share/mime/packages/Model.Document.xml"),
                     }));
    const QString program = root + QStringLiteral("/usr/bin/dravik");
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_FALSE(RunTool(QStringLiteral("readelf"), {QStringLiteral("-S"), program}).contains(QStringLiteral(".debug_info")))
        << "the program is not stripped";

    const QString share = root + QStringLiteral("/usr/share");
    const QString entry = share + QStringLiteral("/applications/Model.Document.desktop");
    const QString entryCheck = RunTool(QStringLiteral("desktop-file-validate"), {entry}, &code);
    EXPECT_EQ(code, 0) << entryCheck.toStdString();
    EXPECT_EQ(entryCheck, QString());
    EXPECT_EQ(ServiceMenuProblems(share + QStringLiteral("/kio/servicemenus/Model.Document.desktop")), QString());
    // The MIME package builds, without a complaint, into a database that gives .wrl files its type;
    // the tool hears of the root as a data folder, so that it need not say it is none.
    const QString mimeCheck = RunTool(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")}, &code,
                                      30000, EnvironmentWith(QStringLiteral("XDG_DATA_DIRS"), share));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(mimeCheck, QString());
    EXPECT_TRUE(Read(share + QStringLiteral("/mime/globs2")).contains("model/vrml:*.wrl"));
    // The metainfo, with the desktop entry that it launches, as the software centres read them.
    const QString metainfoCheck =
        RunTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), root}, &code);
    EXPECT_EQ(code, 0) << metainfoCheck.toStdString();
    // With the network allowed, the validator fetches whatever the metainfo points at: it may
    // point at nothing that is not in the package.
    const QString onlineCheck = RunTool(QStringLiteral("appstreamcli"),
                                        {QStringLiteral("validate"), share + QStringLiteral("/metainfo/com.morvane.dravik.metainfo.xml")},
                                        &code, 60000);
    EXPECT_EQ(code, 0) << onlineCheck.toStdString();
}
