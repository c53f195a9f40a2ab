/*
 * Runs the start-up registration against scratch config and data folders and compares the files it
 * leaves, byte for byte or by modification time, with what a desktop should find there.
 * StartDocApp() registers inside the test process, and a ShellRegistration built with the same
 * arguments tells whether anything is still left to write. Unregistering is tried both on the
 * application object and through a separate run of the program. The tests that use that run, or a
 * second start, first end the application and reset m_app. Outside tools such as xdg-mime and
 * desktop-file-validate give a second opinion on the results.
 */
#include "support/DocFixture.h"
#include "support/FilesUnder.h"
#include "support/RunTool.h"
#include "support/ServiceMenuCheck.h"
#include "support/StderrCapture.h"

#include "platform/docview/documents/DocManager.h"
#include "platform/docview/documents/DocTemplate.h"
#include "platform/core/Resources.h"
#include "platform/desktop/DesktopEntryTemplate.h"
#include "platform/desktop/MimeGlobs.h"
#include "platform/desktop/ShellRegistration.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <utime.h>

class Registration : public DocFixture {
protected:
    QString ConfigHome() const { return m_scratch.path() + QStringLiteral("/config"); }
    QString DesktopEntry() const { return DataHome() + QStringLiteral("/applications/Model.Document.desktop"); }
    QString ServiceMenu() const { return DataHome() + QStringLiteral("/kio/servicemenus/Model.Document.desktop"); }
    // The size is the name of the theme folder, so it can be "scalable" as well as "48x48"; the
    // format is the suffix without its dot. ProgramIcon("48x48", "png") ends in
    // /icons/hicolor/48x48/apps/com.morvane.dravik.png.
    QString ProgramIcon(const QString& size, const char* format) const
    {
        return DataHome() + QStringLiteral("/icons/hicolor/%1/apps/com.morvane.dravik.").arg(size) + QLatin1String(format);
    }
    QString MimeApps() const { return ConfigHome() + QStringLiteral("/mimeapps.list"); }
    QString WrlFile() { return File(QStringLiteral("scene.wrl"), QByteArray("#VRML V2.0 utf8\n")); }
    // The registration that the start-up makes for the program's document type.
    ShellRegistration RegistrationOfTheApp() const
    {
        // These arguments have to match those of the start-up: the tests expect Register() to
        // return false after StartDocApp(), and a different path, icon or record folder could give
        // it something to write.
        return ShellRegistration({QStringLiteral("Model.Document"), QStringLiteral(".wrl")},
                                 QCoreApplication::applicationFilePath(), AfxLoadIcon(IDR_MODELTYPE),
                                 DataHome() + QStringLiteral("/dravik"));
    }
    // Plants a rival entry that claims model/vrml as well. The ASSERT needs a void function, and
    // when it fails it ends this helper only, not the test that called it.
    void WriteOtherApplication() const
    {
        QDir().mkpath(DataHome() + QStringLiteral("/applications"));
        QFile other(DataHome() + QStringLiteral("/applications/other.desktop"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\nMimeType=model/vrml;\n");
    }
};

TEST_F(Registration, TheDesktopLearnsTheTypeItsIconAndThisProgramAsItsDefault)
{
    StartDocApp();
    const QString entry = QString::fromUtf8(Read(DesktopEntry()));
    // The newlines at both ends of the pattern make it match a whole line, so that a longer value
    // or a localized key does not pass.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=model/vrml;\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nComment=VRML Document\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=com.morvane.dravik\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() + QStringLiteral(" -dde %f\n")));
    int code = -1;
    // The validator can print warnings and still exit with 0, so both its output and its exit code
    // are checked.
    EXPECT_EQ(RunTool(QStringLiteral("desktop-file-validate"), {DesktopEntry()}, &code), QString());
    EXPECT_EQ(code, 0);
    // The file managers' menu prints a document with this copy of the program.
    const QString menu = QString::fromUtf8(Read(ServiceMenu()));
    EXPECT_TRUE(menu.contains(QStringLiteral("\nMimeType=model/vrml;\n"))) << menu.toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() + QStringLiteral(" -dde %f print\n")));
    EXPECT_TRUE(QFileInfo(ServiceMenu()).isExecutable());
    EXPECT_EQ(ServiceMenuProblems(ServiceMenu()), QString());
    // The document icon for the files, and the program's own for the entry: its lit sphere in the middle.
    for (int size : ShellRegistration::kIconSizes) {
        // One arg() call fills both places, so 16 gives 16x16. A missing or unreadable file gives
        // a null image of size 0x0, which the size check catches.
        const QImage icon(DataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/Model.Document.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    for (int size : {48, 64, 128, 256}) {
        const QImage icon(ProgramIcon(QStringLiteral("%1x%1").arg(size), "png"));
        EXPECT_EQ(icon.size(), QSize(size, size));
        // The point lies right of the centre on the middle row: (30, 24) for size 48 and (160,
        // 128) for 256. A brightness above 200 there shows the lit side of the sphere, and the
        // transparent corner shows that the background was not filled in.
        EXPECT_GT(qGray(icon.pixel(size * 5 / 8, size / 2)), 200) << size;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
    }
    EXPECT_TRUE(Read(ProgramIcon(QStringLiteral("scalable"), "svg")).contains("<svg"));
    // The whole file is compared: no list existed before, so the section header and the one line
    // are all that may be in it.
    EXPECT_EQ(Read(MimeApps()), QByteArray("[Default Applications]\nmodel/vrml=Model.Document.desktop;\n"));
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), WrlFile()}),
              QStringLiteral("model/vrml"));
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("model/vrml")}),
              QStringLiteral("Model.Document.desktop"));
}

TEST_F(Registration, ARegistrationThatStandsRewritesNothing)
{
    StartDocApp();
    ExitApp();
    const QStringList written = FilesUnder(DataHome()) + QStringList{MimeApps()};
    // Access and modification time in seconds since the epoch, far in the past. Even a rewrite
    // with identical content would move the time to now, which comparing contents could not show.
    const utimbuf past{1000000000, 1000000000};
    for (const QString& file : FilesUnder(DataHome()))
        ::utime(QFile::encodeName(DataHome() + QLatin1Char('/') + file).constData(), &past);
    ::utime(QFile::encodeName(MimeApps()).constData(), &past);
    m_app.reset();
    StartDocApp();
    // The second start has already passed over the standing files; asking once more directly must
    // report that nothing was changed.
    EXPECT_FALSE(RegistrationOfTheApp().Register());
    for (const QString& file : FilesUnder(DataHome()))
        EXPECT_EQ(QFileInfo(DataHome() + QLatin1Char('/') + file).lastModified().toSecsSinceEpoch(), 1000000000) << file.toStdString();
    EXPECT_EQ(QFileInfo(MimeApps()).lastModified().toSecsSinceEpoch(), 1000000000);
    // The times only cover files that exist now, so the list of names is compared too, to show
    // that none was added or removed.
    EXPECT_EQ(FilesUnder(DataHome()) + QStringList{MimeApps()}, written);
}

TEST_F(Registration, AnotherDefaultApplicationKeepsTheType)
{
    WriteOtherApplication();
    QDir().mkpath(ConfigHome());
    const QByteArray list("[Added Associations]\ntext/plain=other.desktop;\n\n[Default Applications]\nmodel/vrml=other.desktop;\n");
    QFile file(MimeApps());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list);
    // Closed before the start, so that the registration reads the full list and not one still held
    // in the buffer.
    file.close();
    StartDocApp();
    EXPECT_EQ(Read(MimeApps()), list);
    EXPECT_TRUE(QFileInfo::exists(DesktopEntry())); // offered among the programs that open it
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("model/vrml")}),
              QStringLiteral("other.desktop"));
    // The default names other.desktop, so unregistering has no line of its own to take out and
    // must leave the list as it is.
    m_app->UnregisterShellFileTypes();
    EXPECT_EQ(Read(MimeApps()), list);
    EXPECT_TRUE(QFileInfo::exists(DataHome() + QStringLiteral("/applications/other.desktop")));
    EXPECT_FALSE(QFileInfo::exists(DesktopEntry()));
}

TEST_F(Registration, WhereNoTypeClaimsTheExtensionOurOwnIsDefined)
{
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    const QString empty = m_scratch.path() + QStringLiteral("/no-system-data");
    QDir().mkpath(empty);
    // Set before the start, because the registration looks here for a system type that claims
    // .wrl. With an empty folder it finds none and writes its own MIME package.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(empty));
    StartDocApp();
    const QString package = DataHome() + QStringLiteral("/mime/packages/Model.Document.xml");
    EXPECT_TRUE(QString::fromUtf8(Read(package)).contains(QStringLiteral("<glob pattern=\"*.wrl\"/>")));
    EXPECT_TRUE(Read(DataHome() + QStringLiteral("/mime/globs2")).contains("model/vrml:*.wrl"));
    // This lookup, the tool and the second Register() all run while the variable still points at
    // the empty folder, so the answer can come only from the package just written.
    EXPECT_EQ(MimeGlobs::TypeForExtension(QStringLiteral(".wrl")), QStringLiteral("model/vrml"));
    EXPECT_EQ(RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), WrlFile()}),
              QStringLiteral("model/vrml"));
    EXPECT_FALSE(RegistrationOfTheApp().Register());
    m_app->UnregisterShellFileTypes();
    // The whole folder has to go, the database built from the package included, and not just the
    // package.
    EXPECT_FALSE(QFileInfo::exists(DataHome() + QStringLiteral("/mime")));
    // The environment belongs to the process and would carry over into later tests. A null value
    // means the variable was unset, which differs from set but empty. The checks above are
    // EXPECTs, so a failed one still reaches this restore.
    if (dataDirs.isNull())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", dataDirs);
}

TEST_F(Registration, UnregisterRemovesExactlyWhatWasWritten)
{
    QDir().mkpath(ConfigHome());
    QFile userList(MimeApps());
    ASSERT_TRUE(userList.open(QIODevice::WriteOnly));
    userList.write("[Added Associations]\ntext/plain=other.desktop;\n");
    userList.close();
    WriteOtherApplication();
    StartDocApp();
    ExitApp();
    m_app.reset();
    ASSERT_TRUE(QFileInfo::exists(DesktopEntry()));
    EXPECT_EQ(RunProgram({QStringLiteral("-Embedding"), QStringLiteral("-Unregister")}), 0);
    // The desktop database's index stays for the user's other entry, no longer naming ours.
    QStringList left = FilesUnder(DataHome());
    // The index may or may not exist, so it is taken out of the list before the exact comparison;
    // only when it was there is its content checked.
    if (left.removeAll(QStringLiteral("applications/mimeinfo.cache")) > 0) {
        EXPECT_FALSE(Read(DataHome() + QStringLiteral("/applications/mimeinfo.cache")).contains("Model.Document"));
    }
    EXPECT_EQ(left, QStringList{QStringLiteral("applications/other.desktop")});
    EXPECT_EQ(FilesUnder(ConfigHome()), QStringList{QStringLiteral("mimeapps.list")});
    // The [Default Applications] section that registration had to add is gone again along with its
    // line.
    EXPECT_EQ(Read(MimeApps()), QByteArray("[Added Associations]\ntext/plain=other.desktop;\n"));
}

TEST_F(Registration, AProgramPathWithSpacesAndSignsIsQuotedInTheEntry)
{
    const DesktopEntryTemplate entryTemplate(Read(QString::fromUtf8(AfxFindDesktopFiles(QStringLiteral("Model.Document"))->entry)));
    // A refused path gives no value; the empty fallback then fails the check below and prints an
    // empty entry.
    const QString entry = QString::fromUtf8(entryTemplate.EntryFor(QStringLiteral("/opt/My Apps/$dravik 100%"), QStringLiteral("model/vrml")).value_or(QByteArray()));
    // The dollar sign is escaped twice: once for the quoted argument, giving \$, and once for the
    // string value, giving \\$ in the file. The percent sign is doubled because a single one
    // starts a field code, as in the %f that follows.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/My Apps/\\\\$dravik 100%%\" -dde %f\n"))) << entry.toStdString();
    const QString path = File(QStringLiteral("quoted.desktop"), entry.toUtf8());
    int code = -1;
    EXPECT_EQ(RunTool(QStringLiteral("desktop-file-validate"), {path}, &code), QString());
    EXPECT_EQ(code, 0);
}

TEST_F(Registration, AProgramPathThatNoEntryCanCarryIsNotRegistered)
{
    const ShellRegistration::FileType type{QStringLiteral("Model.Document"), QStringLiteral(".wrl")};
    // The literal is split after \x01 because b is a hexadecimal digit: unsplit, the escape would
    // read as \x01b, another character.
    ShellRegistration registration(type, QStringLiteral("/opt/a\x01" "b/dravik"), AfxLoadIcon(IDR_MODELTYPE),
                                   DataHome() + QStringLiteral("/dravik"));
    // Has to stand before Register(), whose message is what the last check looks for.
    StderrCapture capture(File(QStringLiteral("stderr"), std::nullopt));
    registration.Register();
    const std::string errors = capture.Stop();
    EXPECT_FALSE(QFileInfo::exists(DesktopEntry()));
    EXPECT_FALSE(Read(MimeApps()).contains("Model.Document.desktop")); // no default for an entry that is not there
    EXPECT_FALSE(QFileInfo::exists(ServiceMenu()));
    EXPECT_NE(errors.find("no desktop entry and no service menu is written"), std::string::npos) << errors;
}

// Every spelling of the switch that unregisters.
class UnregisteringRun : public Registration, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnregisteringRun, WritesNothingAndKeepsTheEntryThatTheUserEdited)
{
    WriteOtherApplication();
    StartDocApp();
    ExitApp();
    m_app.reset();
    // One added line is enough to make the content differ from what registration wrote, which is
    // how the entry becomes the user's.
    const QByteArray edited = Read(DesktopEntry()) + "Comment[fr]=Document VRML\n";
    {
        // The block closes the file, so that the edit is on disk before its time is set back and
        // the program runs.
        QFile entry(DesktopEntry());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write(edited);
    }
    const utimbuf past{1000000000, 1000000000};
    const QStringList before = FilesUnder(DataHome());
    for (const QString& file : before)
        ::utime(QFile::encodeName(DataHome() + QLatin1Char('/') + file).constData(), &past);

    EXPECT_EQ(RunProgram({QStringLiteral("-Embedding"), QString::fromLatin1(GetParam())}), 0);
    EXPECT_EQ(Read(DesktopEntry()), edited);
    const QStringList after = FilesUnder(DataHome());
    // Files may disappear, but none may appear or be rewritten. The edited entry is still there,
    // so the index keeps its old time as well.
    for (const QString& file : after) {
        EXPECT_TRUE(before.contains(file)) << file.toStdString() << " was written";
        EXPECT_EQ(QFileInfo(DataHome() + QLatin1Char('/') + file).lastModified().toSecsSinceEpoch(), 1000000000)
            << file.toStdString() << " was written";
    }
    // Only the user's own files are left: the edited entry is theirs now, and no record names it.
    EXPECT_EQ(after, (QStringList{QStringLiteral("applications/Model.Document.desktop"),
                                  QStringLiteral("applications/mimeinfo.cache"),
                                  QStringLiteral("applications/other.desktop")}));
    // The default goes even though the entry stays.
    EXPECT_FALSE(Read(MimeApps()).contains("Model.Document.desktop"));
}

// Runs the test once for each spelling, covering both prefixes, both words and differing letter
// case.
INSTANTIATE_TEST_SUITE_P(Switches, UnregisteringRun,
                         ::testing::Values("-Unregister", "-unregserver", "/Unregister", "/UNREGSERVER"));
