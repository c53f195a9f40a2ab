/*
 * Installs the built program into a temporary folder with cmake --install, then checks what lands
 * there and what a run of it adds for its user. SetUp makes a new install for each test, so no
 * test sees another's changes. XDG_DATA_DIRS decides whether a run finds that install as the
 * system's data: Share() shows it, an empty folder hides it. RunUntilServing lets the program
 * register itself, UserDesktopFiles and DefaultWith look at the result, and Unregister takes it
 * back.
 */
#include "support/DocFixture.h"
#include "support/FilesUnder.h"
#include "support/ProgramProcess.h"
#include "support/RunTool.h"
#include "support/ServiceMenuCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRunTimeoutMs = 10000;

// Every file under a folder with its bytes, by relative path.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Without Hidden and System the iterator would pass over dot files and, on Unix, broken links
    // and special files. Folders are not listed, so an empty folder left behind makes no
    // difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened still gets an entry, with empty bytes, so its path counts
        // in a comparison.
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
        // Starts at -1, so a tool that sets no exit code fails the check below.
        int code = -1;
        // DESTDIR goes in front of the prefix: /usr/bin/dravik lands in the stage folder as
        // usr/bin/dravik, and the machine's own /usr stays untouched.
        const QString output = RunTool(QStringLiteral(CMAKE_COMMAND),
                                       {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                                        QStringLiteral("/usr")},
                                       &code, 60000, EnvironmentWith(QStringLiteral("DESTDIR"), m_stage.path()));
        ASSERT_EQ(code, 0) << output.toStdString();
    }

    QString Share() const { return m_stage.path() + QStringLiteral("/usr/share"); }

    // A run of the installed program, with the system's data in `dataDirs`, until its start-up is over.
    void RunUntilServing(const QString& dataDirs)
    {
        ProgramProcess program(m_scratch.path());
        program.SetVariable(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
        // The stage's bin folder comes first, so the bare name dravik, as the desktop entry's Exec
        // line has it, finds the installed copy before any other. The old PATH follows to keep the
        // system's tools within reach.
        program.SetVariable(QStringLiteral("PATH"), m_stage.path() + QStringLiteral("/usr/bin:") + qEnvironmentVariable("PATH"));
        ASSERT_TRUE(program.Start({}, m_stage.path() + QStringLiteral("/usr/bin/dravik")));
        // An EXPECT rather than an ASSERT, so that End() is still reached when the program does
        // not get as far as serving.
        EXPECT_TRUE(WaitUntilServing());
        program.End();
    }
    // Gives the program's exit code. -1 stands for a program that did not start or did not end
    // within kRunTimeoutMs, so a test for 0 catches those as well.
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
        // Paths are relative to DataHome(). applications/Model.Document.desktop is kept for its
        // name, applications/mimeinfo.cache is not, and whatever lies in the program's own dravik/
        // folder is left out under any name.
        for (const QString& file : FilesUnder(DataHome()))
            if ((file.contains(QStringLiteral("Model.Document")) || file.contains(QStringLiteral("com.morvane.dravik"))) &&
                !file.startsWith(QStringLiteral("dravik/")))
                files.append(file);
        return files;
    }
    // Asks the desktop's own tool which entry opens model/vrml. The tool sees the same system data
    // as the program did only if both get the same `dataDirs`.
    QString DefaultWith(const QString& dataDirs) const
    {
        return RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("model/vrml")},
                       nullptr, 20000, EnvironmentWith(QStringLiteral("XDG_DATA_DIRS"), dataDirs));
    }

    // The root that the install goes into; its destructor deletes the tree.
    QTemporaryDir m_stage;
};

TEST_F(SystemInstall, TheUsersRegistrationAddsOnlyTheDefaultAndUnregisterTakesOnlyThat)
{
    // Taken before the first run and compared at the end, to show that neither registering nor
    // unregistering alters the installed files.
    const QMap<QString, QByteArray> installed = Snapshot(m_stage.path());
    const QString mimeApps = ConfigPath(QStringLiteral("mimeapps.list"));

    RunUntilServing(Share());
    EXPECT_EQ(UserDesktopFiles(), QStringList());
    EXPECT_EQ(Read(mimeApps), QByteArray("[Default Applications]\nmodel/vrml=Model.Document.desktop;\n"));
    EXPECT_EQ(DefaultWith(Share()), QStringLiteral("Model.Document.desktop"));

    EXPECT_EQ(Unregister(Share()), 0);
    EXPECT_FALSE(QFileInfo::exists(mimeApps));
    // Snapshot looks wider than UserDesktopFiles: it also finds caches and files in dravik/, which
    // that filter passes over.
    EXPECT_EQ(Snapshot(DataHome()), (QMap<QString, QByteArray>()));
    EXPECT_EQ(Snapshot(m_stage.path()), installed);
}

// The first run finds no system data and writes a full set for the user; the second finds the
// package and must remove that set. By the XDG rules a user's file goes before a system file of
// the same name, so a copy left behind would hide the package's.
TEST_F(SystemInstall, ARegistrationFromBeforeThePackageGivesWayToIt)
{
    const QString noSystem = m_scratch.path() + QStringLiteral("/no-system-data");
    QDir().mkpath(noSystem);
    RunUntilServing(noSystem);
    // Without these files the second run would have nothing to remove and the checks after it
    // would prove nothing.
    ASSERT_TRUE(UserDesktopFiles().contains(QStringLiteral("applications/Model.Document.desktop")));
    ASSERT_TRUE(UserDesktopFiles().contains(QStringLiteral("mime/packages/Model.Document.xml")));
    ASSERT_TRUE(UserDesktopFiles().contains(QStringLiteral("kio/servicemenus/Model.Document.desktop")));
    ASSERT_TRUE(UserDesktopFiles().contains(QStringLiteral("icons/hicolor/256x256/apps/com.morvane.dravik.png")));

    RunUntilServing(Share());
    EXPECT_EQ(UserDesktopFiles(), QStringList());
    // globs2 is built from the files in mime/packages, so removing the XML alone would leave *.wrl
    // in it.
    EXPECT_FALSE(Read(DataHome() + QStringLiteral("/mime/globs2")).contains("*.wrl"));
    EXPECT_EQ(DefaultWith(Share()), QStringLiteral("Model.Document.desktop"));

    EXPECT_EQ(Unregister(Share()), 0);
    EXPECT_FALSE(QFileInfo::exists(ConfigPath(QStringLiteral("mimeapps.list"))));
    QStringList left = FilesUnder(DataHome());
    // The index that update-desktop-database makes for a folder of entries may stay behind; where
    // it is missing, removeAll does nothing.
    left.removeAll(QStringLiteral("applications/mimeinfo.cache"));
    EXPECT_EQ(left, QStringList());
}

TEST_F(SystemInstall, PutsTheProgramAndItsDesktopFilesUnderThePrefix)
{
    EXPECT_TRUE(QFileInfo(m_stage.path() + QStringLiteral("/usr/bin/dravik")).isExecutable());
    const QString entry = Share() + QStringLiteral("/applications/Model.Document.desktop");
    int code = -1;
    const QString validation = RunTool(QStringLiteral("desktop-file-validate"), {entry}, &code, 10000);
    EXPECT_EQ(code, 0) << validation.toStdString();
    // The line breaks on both sides make the whole line count, so a further argument would fail
    // the check.
    EXPECT_TRUE(Read(entry).contains("\nExec=dravik -dde %f\n"));
    for (const char* size : {"16x16", "32x32"}) {
        const QImage icon(Share() + QStringLiteral("/icons/hicolor/%1/apps/Model.Document.xpm").arg(QLatin1String(size)));
        EXPECT_FALSE(icon.isNull()) << size;
    }
    // The entry's icon is the program's own, in the sizes that desktops and software centres ask for.
    EXPECT_TRUE(Read(entry).contains("\nIcon=com.morvane.dravik\n"));
    for (int size : {48, 64, 128, 256}) {
        // Both %1 take the size, as in 48x48. A file that is missing or cannot be decoded gives a
        // null image of size 0x0, which fails the comparison too.
        const QImage icon(Share() + QStringLiteral("/icons/hicolor/%1x%1/apps/com.morvane.dravik.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    EXPECT_TRUE(Read(Share() + QStringLiteral("/icons/hicolor/scalable/apps/com.morvane.dravik.svg")).contains("<svg"));
    // A service menu in a system folder need not be executable, and is not.
    const QString menu = Share() + QStringLiteral("/kio/servicemenus/Model.Document.desktop");
    EXPECT_TRUE(Read(menu).contains("\nExec=dravik -dde %f print\n"));
    EXPECT_FALSE(QFileInfo(menu).isExecutable());
    EXPECT_EQ(ServiceMenuProblems(menu), QString());
    // The MIME package builds into a database that gives .wrl files its type.
    RunTool(QStringLiteral("update-mime-database"), {Share() + QStringLiteral("/mime")}, nullptr, 30000);
    // A line of globs2 has the form weight:type:glob, such as 50:model/vrml:*.wrl; the check
    // leaves the weight open.
    EXPECT_TRUE(Read(Share() + QStringLiteral("/mime/globs2")).contains("model/vrml:*.wrl"));
}
