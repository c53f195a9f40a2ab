/*
 * Installs the build into a temporary folder through CMake and checks there what a desktop needs
 * from an installed copy: the executable, a valid desktop entry, readable icons and a MIME package
 * that ties .wrl files to their type.
 */
#include "support/DocFixture.h"
#include "support/RunTool.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

TEST_F(DocFixture, InstallPutsTheProgramAndItsDesktopFilesUnderThePrefix)
{
    QTemporaryDir stage;
    ASSERT_TRUE(stage.isValid());
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR before the prefix: /usr/bin/dravik lands in usr/bin under the stage, and
    // the machine's own /usr stays untouched.
    environment.insert(QStringLiteral("DESTDIR"), stage.path());
    install.setProcessEnvironment(environment);
    install.start(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                                  QStringLiteral("--prefix"), QStringLiteral("/usr")});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString share = stage.path() + QStringLiteral("/usr/share");
    EXPECT_TRUE(QFileInfo(stage.path() + QStringLiteral("/usr/bin/dravik")).isExecutable());
    const QString entry = share + QStringLiteral("/applications/Model.Document.desktop");
    int code = -1;
    const QString validation = RunTool(QStringLiteral("desktop-file-validate"), {entry}, &code, 10000);
    EXPECT_EQ(code, 0) << validation.toStdString();
    // The line feeds on both sides make this match the whole line.
    EXPECT_TRUE(Read(entry).contains("\nExec=dravik -dde %f\n"));
    for (const char* size : {"16x16", "32x32"}) {
        // A QImage is null when its file is missing as well as when it cannot be decoded.
        const QImage icon(share + QStringLiteral("/icons/hicolor/%1/apps/Model.Document.xpm").arg(QLatin1String(size)));
        EXPECT_FALSE(icon.isNull()) << size;
    }
    // The MIME package builds into a database that gives .wrl files its type.
    RunTool(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")}, nullptr, 30000);
    // Each line of globs2 starts with a weight, which the match leaves out.
    EXPECT_TRUE(Read(share + QStringLiteral("/mime/globs2")).contains("model/vrml:*.wrl"));
}
