#include "support/DocFixture.h"
#include "support/FilesUnder.h"
#include "support/ProgramProcess.h"
#include "support/RunTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRunTimeoutMs = 10000;

// Every file under a folder with its bytes, by relative path.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

} // namespace

// The program installed for all users as a package puts it, beside the registration that each
// start makes for its user.
class SystemInstall : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        ASSERT_TRUE(m_stage.isValid());
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), m_stage.path());
        install.setProcessEnvironment(environment);
        install.start(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                                      QStringLiteral("--prefix"), QStringLiteral("/usr")});
        ASSERT_TRUE(install.waitForFinished(60000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }

    QString Share() const { return m_stage.path() + QStringLiteral("/usr/share"); }

    // A run of the installed program, with the system's data in `dataDirs`, until its start-up is over.
    void RunUntilServing(const QString& dataDirs)
    {
        ProgramProcess program(m_scratch.path());
        program.SetVariable(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
        program.SetVariable(QStringLiteral("PATH"), m_stage.path() + QStringLiteral("/usr/bin:") + qEnvironmentVariable("PATH"));
        ASSERT_TRUE(program.Start({}, m_stage.path() + QStringLiteral("/usr/bin/dravik")));
        EXPECT_TRUE(WaitUntilServing());
        program.End();
    }
    int Unregister(const QString& dataDirs) const
    {
        ProgramProcess program(m_scratch.path());
        program.SetVariable(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
        if (!program.Start({QStringLiteral("-Embedding"), QStringLiteral("-Unregister")}, m_stage.path() + QStringLiteral("/usr/bin/dravik")))
            return -1;
        return program.WaitForExit(kRunTimeoutMs) ? program.ExitCode() : -1;
    }
    // The user's registration files of the program, in the desktop's folders.
    QStringList UserDesktopFiles() const
    {
        QStringList files;
        for (const QString& file : FilesUnder(DataHome()))
            if (file.contains(QStringLiteral("Model.Document")) && !file.startsWith(QStringLiteral("dravik/")))
                files.append(file);
        return files;
    }
    QString DefaultWith(const QString& dataDirs) const
    {
        const QByteArray saved = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs));
        const QString id = RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("model/vrml")});
        qputenv("XDG_DATA_DIRS", saved);
        return id;
    }

    QTemporaryDir m_stage;
};

TEST_F(SystemInstall, TheUsersRegistrationAddsOnlyTheDefaultAndUnregisterTakesOnlyThat)
{
    const QMap<QString, QByteArray> installed = Snapshot(m_stage.path());
    const QString mimeApps = ConfigPath(QStringLiteral("mimeapps.list"));

    RunUntilServing(Share());
    EXPECT_EQ(UserDesktopFiles(), QStringList());
    EXPECT_EQ(Read(mimeApps), QByteArray("[Default Applications]\nmodel/vrml=Model.Document.desktop;\n"));
    EXPECT_EQ(DefaultWith(Share()), QStringLiteral("Model.Document.desktop"));

    EXPECT_EQ(Unregister(Share()), 0);
    EXPECT_FALSE(QFileInfo::exists(mimeApps));
    EXPECT_EQ(Snapshot(DataHome()), (QMap<QString, QByteArray>()));
    EXPECT_EQ(Snapshot(m_stage.path()), installed);
}

TEST_F(SystemInstall, ARegistrationFromBeforeThePackageGivesWayToIt)
{
    const QString noSystem = m_scratch.path() + QStringLiteral("/no-system-data");
    QDir().mkpath(noSystem);
    RunUntilServing(noSystem);
    ASSERT_TRUE(UserDesktopFiles().contains(QStringLiteral("applications/Model.Document.desktop")));
    ASSERT_TRUE(UserDesktopFiles().contains(QStringLiteral("mime/packages/Model.Document.xml")));

    RunUntilServing(Share());
    EXPECT_EQ(UserDesktopFiles(), QStringList());
    EXPECT_FALSE(Read(DataHome() + QStringLiteral("/mime/globs2")).contains("*.wrl"));
    EXPECT_EQ(DefaultWith(Share()), QStringLiteral("Model.Document.desktop"));

    EXPECT_EQ(Unregister(Share()), 0);
    EXPECT_FALSE(QFileInfo::exists(ConfigPath(QStringLiteral("mimeapps.list"))));
    QStringList left = FilesUnder(DataHome());
    left.removeAll(QStringLiteral("applications/mimeinfo.cache"));
    EXPECT_EQ(left, QStringList());
}
