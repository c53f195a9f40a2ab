#include "support/DocFixture.h"
#include "support/ProgramProcess.h"
#include "support/RunTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRunTimeoutMs = 10000;
constexpr const char* kOurDefault = "model/vrml=Model.Document.desktop;";

enum class Kind { Fifo, Folder, Device };

const char* NameOf(Kind kind)
{
    switch (kind) {
    case Kind::Fifo:
        return "FIFO";
    case Kind::Folder:
        return "folder";
    case Kind::Device:
        return "device";
    }
    return "";
}

// Something that is not a plain file at the path: a device is reached through a link, as a user
// would point a file at /dev/zero.
bool PlaceAt(const QString& path, Kind kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (kind) {
    case Kind::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Kind::Folder:
        return QDir().mkdir(path);
    case Kind::Device:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return false;
}

bool IsStill(const QString& path, Kind kind)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (kind) {
    case Kind::Fifo:
        return S_ISFIFO(info.st_mode);
    case Kind::Folder:
        return S_ISDIR(info.st_mode);
    case Kind::Device:
        return S_ISLNK(info.st_mode) && QFileInfo(path).symLinkTarget() == QStringLiteral("/dev/zero");
    }
    return false;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A home of the three XDG folders that belongs to an ordinary user, for the cases that file
// permissions decide: root reads and writes whatever the modes say. It lies beside the program,
// which that user must reach to run it at all, while the temporary folder may be root's alone.
class ForeignHome {
public:
    ForeignHome()
        : m_folder(QFileInfo(QStringLiteral(DRAVIK_BINARY)).absolutePath() + QStringLiteral("/foreign-home-XXXXXX"))
    {
        if (!m_folder.isValid() || !ProgramProcess::MakeFolders(m_folder.path()))
            return;
        m_valid = !RunningAsRoot() || ChangeOwner(m_folder.path());
    }
    bool IsValid() const { return m_valid; }
    QString Path(const QString& relative) const { return m_folder.path() + QLatin1Char('/') + relative; }
    QString Home() const { return m_folder.path(); }
    // Everything written under the home since it was made goes to the user, too.
    bool GiveAway() const { return !RunningAsRoot() || ChangeOwner(m_folder.path()); }
    // The program run as the user: Runner() with these arguments.
    static QStringList Command(const QStringList& arguments)
    {
        if (!RunningAsRoot())
            return arguments;
        return QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                           QStringLiteral("--"), QStringLiteral(DRAVIK_BINARY)} +
               arguments;
    }
    static QString Runner() { return RunningAsRoot() ? QStringLiteral("setpriv") : QStringLiteral(DRAVIK_BINARY); }

private:
    static bool RunningAsRoot() { return ::geteuid() == 0; }
    static bool ChangeOwner(const QString& folder)
    {
        int code = -1;
        RunTool(QStringLiteral("chown"), {QStringLiteral("-hR"), QStringLiteral("65534:65534"), folder}, &code);
        return code == 0;
    }

    QTemporaryDir m_folder;
    bool m_valid = false;
};

} // namespace

class RegistrationInput : public DocFixture {
protected:
    QString HomePath(const QString& relative) const { return m_scratch.path() + QLatin1Char('/') + relative; }

    // A start of the program in this test's folders, with the system's configuration and data
    // folders in the test's folder too, the system's MIME database after them, until its
    // start-up, the registration included, is over; false when it never is. What it said on
    // stderr goes to errors.
    bool StartUntilServing(QByteArray* errors)
    {
        ProgramProcess program(m_scratch.path());
        program.SetVariable(QStringLiteral("XDG_CONFIG_DIRS"), HomePath(QStringLiteral("sysconfig")));
        program.SetVariable(QStringLiteral("XDG_DATA_DIRS"), HomePath(QStringLiteral("sysdata")) + QStringLiteral(":/usr/share"));
        program.SetVariable(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Test"));
        if (!program.Start({}))
            return false;
        const bool served = WaitUntilServing();
        program.End();
        *errors = program.ErrorOutput();
        return served;
    }

    // Starts the program, waits until the file holds the text, then ends the run.
    static bool StartUntil(ProgramProcess& program, const QStringList& command, const QString& runner,
                           const QString& file, const QByteArray& text)
    {
        if (!program.Start(command, runner))
            return false;
        const bool seen = QTest::qWaitFor([&] { return Read(file).contains(text); }, kRunTimeoutMs);
        program.End();
        return seen;
    }
};

// Each group of paths is read by one stage of the registration; a group in place of the files
// of another would keep that stage from running at all.
TEST_F(RegistrationInput, NothingButPlainFilesIsReadAndNothingHoldsUpTheStart)
{
    const std::vector<std::vector<const char*>> groups = {
        {"config/mimeapps.list", "config/x-test-mimeapps.list", "sysconfig/mimeapps.list", "data/applications/mimeapps.list",
         "data/applications/defaults.list", "sysdata/applications/mimeapps.list", "data/mime/globs2", "sysdata/mime/globs2",
         "data/dravik/Model.Document.registration"},
        {"data/applications/Model.Document.desktop", "data/icons/hicolor/16x16/apps/Model.Document.png",
         "data/icons/hicolor/32x32/apps/Model.Document.png", "data/mime/packages/Model.Document.xml",
         "data/kio/servicemenus/Model.Document.desktop", "data/icons/hicolor/48x48/apps/com.morvane.dravik.png",
         "data/icons/hicolor/scalable/apps/com.morvane.dravik.svg"},
    };
    for (Kind kind : {Kind::Fifo, Kind::Folder, Kind::Device})
        for (const std::vector<const char*>& group : groups) {
            SCOPED_TRACE(std::string(NameOf(kind)) + " at " + group.front());
            for (const char* path : group)
                ASSERT_TRUE(PlaceAt(HomePath(QString::fromLatin1(path)), kind)) << path;
            QByteArray errors;
            EXPECT_TRUE(StartUntilServing(&errors)) << errors.toStdString();
            for (const char* path : group) {
                EXPECT_TRUE(IsStill(HomePath(QString::fromLatin1(path)), kind)) << path;
                EXPECT_TRUE(errors.contains(QFile::encodeName(HomePath(QString::fromLatin1(path))))) << path << "\n" << errors.toStdString();
            }
            for (const char* folder : {"config", "data", "sysconfig", "sysdata"}) {
                QDir(HomePath(QString::fromLatin1(folder))).removeRecursively();
                QDir().mkpath(HomePath(QString::fromLatin1(folder)));
            }
        }
}

TEST_F(RegistrationInput, AListThatCannotBeReadOrWrittenIsLeftAsItIsAndALinkedOneIsEditedInItsTarget)
{
    ForeignHome home;
    ASSERT_TRUE(home.IsValid());
    const QString list = home.Path(QStringLiteral("config/mimeapps.list"));
    const QByteArray mine("[Default Applications]\ntext/plain=other.desktop;\n");
    const QStringList unregister{QStringLiteral("-Embedding"), QStringLiteral("-Unregister")};
    ProgramProcess program(home.Home());

    // Unreadable: registration cannot add to it.
    WriteFile(list, mine);
    ASSERT_TRUE(home.GiveAway());
    ASSERT_EQ(::chmod(QFile::encodeName(list).constData(), 0200), 0);
    ASSERT_TRUE(program.Start(ForeignHome::Command({}), ForeignHome::Runner()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.ErrorOutput().contains(QFile::encodeName(list)); }, kRunTimeoutMs));
    program.End();
    EXPECT_EQ(Read(list), mine);
    EXPECT_EQ(ModeOf(list), mode_t(0200));
    EXPECT_TRUE(program.ErrorOutput().contains(QFile::encodeName(list))) << program.ErrorOutput().toStdString();

    // Read-only once registered: the default stays, and so does the file.
    ASSERT_TRUE(QFile::remove(list));
    ASSERT_TRUE(StartUntil(program, ForeignHome::Command({}), ForeignHome::Runner(), list, kOurDefault));
    const QByteArray registered = Read(list);
    ASSERT_EQ(::chmod(QFile::encodeName(list).constData(), 0444), 0);
    ASSERT_TRUE(program.Start(ForeignHome::Command(unregister), ForeignHome::Runner()));
    EXPECT_TRUE(program.WaitForExit(kRunTimeoutMs));
    EXPECT_EQ(Read(list), registered);
    EXPECT_EQ(ModeOf(list), mode_t(0444));
    EXPECT_TRUE(program.ErrorOutput().contains(QFile::encodeName(list))) << program.ErrorOutput().toStdString();

    // A link to an empty list kept elsewhere: the target is edited, and emptied again.
    ASSERT_TRUE(QFile::remove(list));
    const QString target = home.Path(QStringLiteral("dotfiles/mimeapps.list"));
    WriteFile(target, QByteArray());
    ASSERT_TRUE(QFile::link(QStringLiteral("../dotfiles/mimeapps.list"), list));
    ASSERT_TRUE(home.GiveAway());
    ASSERT_TRUE(StartUntil(program, ForeignHome::Command({}), ForeignHome::Runner(), target, kOurDefault));
    EXPECT_TRUE(QFileInfo(list).isSymLink());
    ASSERT_TRUE(program.Start(ForeignHome::Command(unregister), ForeignHome::Runner()));
    EXPECT_TRUE(program.WaitForExit(kRunTimeoutMs));
    EXPECT_TRUE(QFileInfo(list).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(Read(target), QByteArray());
}

TEST_F(RegistrationInput, UnregisterRemovesOnlyWhatRegistrationWrote)
{
    // The user's own files in the MIME folder, one of them hidden.
    const QString hidden = HomePath(QStringLiteral("data/mime/packages/.keep"));
    const QString notes = HomePath(QStringLiteral("data/mime/notes.txt"));
    WriteFile(hidden, "mine\n");
    WriteFile(notes, "mine too\n");
    // A default set by hand before the program ever registered.
    const QByteArray handSet("[Default Applications]\nmodel/vrml=Model.Document.desktop;\n");
    WriteFile(HomePath(QStringLiteral("config/mimeapps.list")), handSet);

    ProgramProcess program(m_scratch.path());
    // No system type claims .wrl, so the program's own MIME package is written.
    QDir().mkpath(HomePath(QStringLiteral("sysdata")));
    program.SetVariable(QStringLiteral("XDG_DATA_DIRS"), HomePath(QStringLiteral("sysdata")));
    ASSERT_TRUE(StartUntil(program, {}, QStringLiteral(DRAVIK_BINARY), HomePath(QStringLiteral("data/mime/globs2")), "*.wrl"));
    ASSERT_TRUE(QFileInfo::exists(HomePath(QStringLiteral("data/mime/packages/Model.Document.xml"))));
    ASSERT_TRUE(program.Start({QStringLiteral("-Embedding"), QStringLiteral("-Unregister")}));
    EXPECT_TRUE(program.WaitForExit(kRunTimeoutMs));
    EXPECT_EQ(Read(hidden), QByteArray("mine\n"));
    EXPECT_EQ(Read(notes), QByteArray("mine too\n"));
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("data/mime/packages/Model.Document.xml"))));
    // The database is rebuilt without the type.
    EXPECT_FALSE(Read(HomePath(QStringLiteral("data/mime/globs2"))).contains("*.wrl"));
    EXPECT_EQ(Read(HomePath(QStringLiteral("config/mimeapps.list"))), handSet);
    EXPECT_FALSE(QFileInfo::exists(HomePath(QStringLiteral("data/applications/Model.Document.desktop"))));
}

TEST_F(RegistrationInput, TheListKeepsEveryByteButTheOneLine)
{
    const QByteArray header("# mine\r\n[Added Associations]\r\ntext/plain = other.desktop;\r\n[Default Applications]\r\n");
    const QByteArray rest("image/png = \xff\xfeviewer.desktop;\r\ntext/plain=other.desktop;");
    const QString list = HomePath(QStringLiteral("config/mimeapps.list"));
    WriteFile(list, header + rest);
    ProgramProcess program(m_scratch.path());
    ASSERT_TRUE(StartUntil(program, {}, QStringLiteral(DRAVIK_BINARY), list, kOurDefault));
    EXPECT_EQ(Read(list), header + kOurDefault + "\r\n" + rest);
    ASSERT_TRUE(program.Start({QStringLiteral("-Embedding"), QStringLiteral("-Unregister")}));
    EXPECT_TRUE(program.WaitForExit(kRunTimeoutMs));
    EXPECT_EQ(Read(list), header + rest);
}

TEST_F(RegistrationInput, ATypeWhoseAssociationWasRemovedGetsNoDefault)
{
    const QByteArray removed("[Removed Associations]\nmodel/vrml=Model.Document.desktop;\n");
    for (const char* path : {"config/mimeapps.list", "sysconfig/mimeapps.list", "sysdata/applications/mimeapps.list"}) {
        SCOPED_TRACE(path);
        const QString file = HomePath(QString::fromLatin1(path));
        WriteFile(file, removed);
        QByteArray errors;
        ProgramProcess program(m_scratch.path());
        program.SetVariable(QStringLiteral("XDG_CONFIG_DIRS"), HomePath(QStringLiteral("sysconfig")));
        program.SetVariable(QStringLiteral("XDG_DATA_DIRS"), HomePath(QStringLiteral("sysdata")) + QStringLiteral(":/usr/share"));
        ASSERT_TRUE(program.Start({}));
        EXPECT_TRUE(WaitUntilServing());
        program.End();
        EXPECT_EQ(Read(file), removed);
        EXPECT_FALSE(Read(ConfigPath(QStringLiteral("mimeapps.list"))).contains("[Default Applications]"));
        QFile::remove(file);
        QFile::remove(ConfigPath(QStringLiteral("mimeapps.list")));
    }
}
