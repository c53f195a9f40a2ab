/*
 * Runs the built program as a child process and judges it from outside, by its windows, exit code,
 * stderr and the files it leaves. ProgramRun holds the child, its scratch folders and a connection
 * to the X server; the parameterised fixtures derive from it and add a table of cases. The usual
 * path is to prepare a profile or a model file, start a run, wait for a window by its title, close
 * it, wait for the exit and then read the files back. That order matters: settings are written at
 * the exit, so a profile read earlier proves nothing about them.
 */
#include "support/ProgramProcess.h"
#include "support/X11Client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAppearTimeoutMs = 20000;
constexpr int kExitTimeoutMs = 10000;

const QString kMessageCaption = QStringLiteral("Dravik");
const QString kUnregisterDone =
    QStringLiteral("System registry entries have been removed and the INI file (if any) was deleted.");

constexpr const char* kBack = "OpenGL back color";
constexpr const char* kAmbient = "OpenGL light ambient color";

// The six stored colour entries, back colour first, in the order Red, Green, Blue; -1 where
// an entry is missing.
using StoredColours = std::array<int, 6>;

// Indexes 0 to 2 belong to the back colour and 3 to 5 to the ambient one, while index % 3 picks
// the entry: 4 gives "OpenGL light ambient color/Green". QSettings takes the part before the slash
// as the group, which becomes a section of the INI file.
QString ColourKey(size_t index)
{
    constexpr const char* kEntries[] = {"Red", "Green", "Blue"};
    return QStringLiteral("%1/%2").arg(QLatin1String(index < 3 ? kBack : kAmbient), QLatin1String(kEntries[index % 3]));
}

// The built program run as a child process on the test's X server, with settings, data and
// runtime folders of its own.
class ProgramRun : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test's body, so the tests can count
    // on a home folder and a working X connection.
    void SetUp() override
    {
        ASSERT_FALSE(m_program.Home().isEmpty());
        ASSERT_TRUE(m_x.IsConnected()) << "no X server at DISPLAY";
    }

    QString Scratch(const QString& relative) const { return m_program.Path(relative); }
    QString ProfileFolder() const { return Scratch(QStringLiteral("config/Morvane")); }
    QString ProfilePath() const { return Scratch(QStringLiteral("config/Morvane/Dravik.conf")); }

    void WriteColours(const StoredColours& colours) const
    {
        QSettings profile(ProfilePath(), QSettings::IniFormat);
        for (size_t i = 0; i < colours.size(); ++i)
            profile.setValue(ColourKey(i), colours[i]);
        // Writes the file now rather than at some later point, so that status() can report a
        // failed write and the program finds the colours when it starts.
        profile.sync();
        ASSERT_EQ(profile.status(), QSettings::NoError);
    }

    StoredColours ReadColours() const
    {
        QSettings profile(ProfilePath(), QSettings::IniFormat);
        StoredColours colours{};
        // A missing profile reads as six times -1. With 0 as the fallback, a lost back colour
        // would pass for the default black.
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = profile.value(ColourKey(i), -1).toInt();
        return colours;
    }

    // A fatal assertion leaves only this helper; the calling test goes on with its next statement.
    void Start(const QStringList& arguments, const QString& program = QStringLiteral(DRAVIK_BINARY))
    {
        ASSERT_TRUE(m_program.Start(arguments, program)) << "the run did not start";
    }

    // A shown window of the program with that title; 0 when none appears in time or the run ends.
    X11Client::WindowId WaitForWindow(const QString& title, X11Client& server)
    {
        // The callback holds while the run goes on, so a program that dies at its start is noticed
        // early instead of after the full 20 seconds. Its wait of up to 20 ms also spaces the
        // polls.
        return server.WaitForWindow(title, kAppearTimeoutMs, [this] { return !m_program.WaitForExit(20); });
    }
    X11Client::WindowId WaitForWindow(const QString& title) { return WaitForWindow(title, m_x); }

    // Starts a run and waits for its window with that title; 0, with the failure noted, when none
    // appears.
    X11Client::WindowId StartAndWaitForWindow(const QStringList& arguments, const QString& title)
    {
        if (!m_program.Start(arguments)) {
            // ASSERT macros need a function that returns void, so the failure is noted and 0
            // returned; the caller has to assert on the result to stop its test.
            ADD_FAILURE() << "the run did not start";
            return 0;
        }
        const X11Client::WindowId window = WaitForWindow(title);
        if (!window)
            ADD_FAILURE() << "no window \"" << title.toStdString() << "\"; " << Diagnostics();
        return window;
    }

    // What a failure message needs: the windows on show, the state of the run and its stderr.
    std::string Diagnostics()
    {
        // One call of arg with three strings fills the places in a single pass. Chained calls
        // would also replace a "%2" that happened to stand in a window title.
        return QStringLiteral("shown windows [%1], %2, stderr: %3")
            .arg(m_x.ShownTitles().join(QStringLiteral(", ")),
                 m_program.IsRunning() ? QStringLiteral("still running")
                                       : QStringLiteral("ended with %1").arg(m_program.ExitCode()),
                 StandardError())
            .toStdString();
    }

    // Everything the program has written to stderr so far.
    QString StandardError() { return QString::fromLocal8Bit(m_program.ErrorOutput()); }

    // The exit code once the run has ended by itself; -1 (and a failure) when it has not.
    int WaitForExit()
    {
        if (!m_program.WaitForExit(kExitTimeoutMs)) {
            ADD_FAILURE() << "the run did not end; " << Diagnostics();
            // A caller that expects just a non-zero code would accept -1, which is why the failure
            // is recorded here and not left to the caller.
            return -1;
        }
        // A crash ends the process too, and its exit code then says nothing, so the manner of the
        // end is checked apart from the code.
        EXPECT_EQ(m_program.ExitStatus(), QProcess::NormalExit) << Diagnostics();
        return m_program.ExitCode();
    }

    // Closes the window as the user would with its close box, then waits for the end of the run.
    int CloseAndWaitForExit(X11Client::WindowId window)
    {
        // Not fatal: even when the request fails, the run is still waited for and its exit
        // reported.
        EXPECT_TRUE(m_x.RequestClose(window)) << Diagnostics();
        return WaitForExit();
    }

    // A test may start several runs one after another with this object. They share the home
    // folder, so a profile left by one is found by the next.
    ProgramProcess m_program;
    X11Client m_x;
};

// What a run without stored colours writes at its exit: black behind the model and light grey
// ambient light.
const StoredColours kDefaultColours{0, 0, 0, 200, 200, 200};
// Six different values, none of them a default, so that a swapped, reset or lost entry shows in a
// comparison.
const StoredColours kChosenColours{10, 20, 30, 40, 50, 60};

struct StartCase {
    const char* label;
    QStringList arguments;
};

void PrintTo(const StartCase& startCase, std::ostream* out)
{
    *out << '"' << qPrintable(startCase.arguments.join(QLatin1Char(' '))) << '"';
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one of ProgramRun.
class StartsAsWithoutArguments : public ProgramRun, public ::testing::WithParamInterface<StartCase> {};

// Takes the same kind of case as the fixture above but needs a class of its own, since a table
// applies to all the parameterised tests of its fixture.
class Unregistration : public ProgramRun, public ::testing::WithParamInterface<StartCase> {};

// The case holds a function instead of a path because the table is built before a test has its
// scratch folder. Lambdas without captures convert to the plain pointer.
struct OpenFailureCase {
    const char* label;
    // Makes what the command line names, in the scratch folder; returns its path.
    QString (*make)(const QString& scratch);
    // %1 stands for the path that make returned.
    const char* message;
};

void PrintTo(const OpenFailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.label;
}

class FileThatCannotBeOpened : public ProgramRun, public ::testing::WithParamInterface<OpenFailureCase> {};

// A run that shows no window: print, print to, and the desktop's print request served by the run
// that it started. Its arguments for a file, given the run's home folder.
struct HiddenRunCase {
    const char* label;
    // Called anew for each file that the test tries.
    QStringList (*arguments)(const QString& file, const QString& home);
};

void PrintTo(const HiddenRunCase& runCase, std::ostream* out)
{
    *out << runCase.label;
}

class HiddenRun : public ProgramRun, public ::testing::WithParamInterface<HiddenRunCase> {};

// Settings that cannot be kept: what stands at the profile's path, or its folder, is left as it
// was, and the run works and ends normally.
struct UnkeptProfileCase {
    const char* label;
    // Prepares the profile folder (the path of the profile file is given); true when it could.
    bool (*make)(const QString& profile);
    // The line on stderr, %1 being the profile's path.
    const char* note;
};

void PrintTo(const UnkeptProfileCase& profileCase, std::ostream* out)
{
    *out << profileCase.label;
}

class UnkeptProfile : public ProgramRun, public ::testing::WithParamInterface<UnkeptProfileCase> {
protected:
    void TearDown() override
    {
        // Undoes what the read-only case did, so that the folder can be changed again. For the
        // other cases there is nothing mounted; umount then fails and its result is ignored.
        ProgramRun::TearDown();
        ::umount(QFile::encodeName(ProfileFolder()).constData());
        // Comes after the unmount, because a read-only mount refuses a change of permissions.
        QFile::setPermissions(ProfileFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// What is found at `path` as bytes, or the kind of thing it is.
QByteArray Snapshot(const QString& path)
{
    // lstat looks at the entry itself and does not follow a symbolic link, so a link put in place
    // of a file shows as a change.
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "absent";
    // The type is checked before opening, since opening a fifo for reading would block until a
    // writer came. The octal mode holds type and permissions: a fifo made with 0600 gives "mode
    // 10600", so a changed permission is seen too.
    if (!S_ISREG(status.st_mode))
        return "mode " + QByteArray::number(status.st_mode, 8);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// QSettings writes a space in a group name as %20, so this is the group of kBack with a single
// entry.
const char* const kStoredProfile = "[OpenGL%20back%20color]\nRed=10\n";

bool WriteStoredProfile(const QString& profile)
{
    QFile file(profile);
    // The order counts: the folder has to exist before the file in it can be opened. Leaving the
    // function closes the file and flushes what was written.
    return QDir().mkpath(QFileInfo(profile).absolutePath()) && file.open(QIODevice::WriteOnly) &&
           file.write(kStoredProfile) > 0;
}

// Takes the parameter info of any of the tables. Each of them wraps it in a lambda, because the
// name of a function template alone gives GoogleTest no type to deduce.
std::string Label(const auto& info)
{
    return info.param.label;
}

} // namespace

// The profile is looked for while the window is up and read after the exit, which together show
// when it is written. A silent stderr shows that an ignored switch is not even reported.
TEST_P(StartsAsWithoutArguments, OpensModel1AndWritesTheDefaultColoursAtExit)
{
    const X11Client::WindowId mainWindow =
        StartAndWaitForWindow(GetParam().arguments, QStringLiteral("Morvane - Model1"));
    ASSERT_NE(mainWindow, 0u);
    EXPECT_FALSE(QFile::exists(ProfilePath())) << "nothing is written before the exit";
    EXPECT_EQ(CloseAndWaitForExit(mainWindow), 0);
    EXPECT_EQ(ReadColours(), kDefaultColours);
    EXPECT_EQ(StandardError().toStdString(), "");
}

// The rows reach the same start by different ways: a capital P is not the print switch, an unknown
// switch is passed over, and /Embedding by itself still shows the main window.
INSTANTIATE_TEST_SUITE_P(Table, StartsAsWithoutArguments,
                         ::testing::Values(StartCase{"NoArgument", {}}, StartCase{"DashPInCapitals", {"-P"}},
                                           StartCase{"SlashPInCapitals", {"/P"}},
                                           StartCase{"UnknownSwitch", {"-Frobnicate"}},
                                           StartCase{"Embedding", {"/Embedding"}}),
                         [](const auto& info) { return Label(info); });

// The profile is written first so that its removal can be seen. The run then stands at its message
// box, which gives the test time to look at the files and windows. They are looked at again after
// the exit, where an ordinary run would write the colours and so bring the profile back.
TEST_P(Unregistration, DeletesTheProfileAndWritesNothingAtExit)
{
    WriteColours(kChosenColours);
    const X11Client::WindowId box = StartAndWaitForWindow(GetParam().arguments, kMessageCaption);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(StandardError().contains(QStringLiteral("dravik: ") + kUnregisterDone)) << Diagnostics();
    EXPECT_FALSE(QFile::exists(ProfilePath())) << "the profile goes before the message";
    EXPECT_TRUE(m_x.FindWindows(QStringLiteral("Morvane")).empty()) << "the main window is never shown";

    EXPECT_EQ(CloseAndWaitForExit(box), 0);
    EXPECT_FALSE(QFile::exists(ProfilePath()));
    EXPECT_FALSE(QFileInfo::exists(ProfileFolder())) << "the empty \"Morvane\" folder goes as well";
}

INSTANTIATE_TEST_SUITE_P(Table, Unregistration,
                         ::testing::Values(StartCase{"Unregister", {"-Unregister"}},
                                           StartCase{"SmallLetters", {"-unregister"}},
                                           StartCase{"UnregserverInCapitals", {"/UNREGSERVER"}}),
                         [](const auto& info) { return Label(info); });

TEST_F(ProgramRun, UnregistrationKeepsAProfileFolderThatHoldsOtherFiles)
{
    WriteColours(kChosenColours);
    // A second file beside the profile: the removal may take the folder only when it is empty.
    QFile other(ProfileFolder() + QStringLiteral("/Other.conf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept\n");
    other.close();

    // Together with -Embedding the unregistration shows no message, so there is no window to close
    // and the exit can be waited for directly.
    Start({QStringLiteral("-Embedding"), QStringLiteral("-Unregserver")});
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_FALSE(QFile::exists(ProfilePath()));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << "another program's file in the folder stays";
    EXPECT_EQ(other.readAll(), QByteArray("kept\n"));
}

TEST_F(ProgramRun, EmbeddedUnregistrationEndsWithoutAMessage)
{
    WriteColours(kChosenColours);
    Start({QStringLiteral("-Embedding"), QStringLiteral("-Unregister")});
    EXPECT_EQ(WaitForExit(), 0) << "nothing to close: no message stops the run";
    EXPECT_EQ(StandardError().toStdString(), "");
    EXPECT_FALSE(QFile::exists(ProfilePath()));
    EXPECT_FALSE(QFileInfo::exists(ProfileFolder()));
}

// What make returns serves twice, as the argument of the run and as the text expected in the
// message. The stored colours differ from the defaults, so a failed start that saved its defaults
// would be caught.
TEST_P(FileThatCannotBeOpened, EndsTheRunAfterTheMessageWithTheColoursUnchanged)
{
    WriteColours(kChosenColours);
    const QString path = GetParam().make(m_program.Home());
    const X11Client::WindowId box = StartAndWaitForWindow({path}, kMessageCaption);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(StandardError().contains(QStringLiteral("dravik: ") +
                                         QString::fromUtf8(GetParam().message).arg(path)))
        << Diagnostics();
    EXPECT_TRUE(m_x.FindWindows(QStringLiteral("Morvane")).empty()) << "the main window is never shown";

    const int exitCode = CloseAndWaitForExit(box);
    EXPECT_NE(exitCode, 0) << "a failed start is not a success";
    EXPECT_EQ(ReadColours(), kChosenColours);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileThatCannotBeOpened,
    ::testing::Values(OpenFailureCase{"Missing",
                                      [](const QString& scratch) { return scratch + QStringLiteral("/missing.wrl"); },
                                      "%1 was not found."},
                      OpenFailureCase{"MissingFolder",
                                      [](const QString& scratch) {
                                          // The folder is missing as well as the file, which has a
                                          // message of its own.
                                          return scratch + QStringLiteral("/nowhere/missing.wrl");
                                      },
                                      "%1 contains an invalid path."},
                      OpenFailureCase{"Folder",
                                      [](const QString& scratch) {
                                          // A folder whose name looks like a model's: it exists,
                                          // so "not found" would be the wrong answer.
                                          QDir(scratch).mkdir(QStringLiteral("folder.wrl"));
                                          return scratch + QStringLiteral("/folder.wrl");
                                      },
                                      "Access to %1 was denied."},
                      OpenFailureCase{"Fifo",
                                      [](const QString& scratch) {
                                          // A fifo exists and may be opened, but a reader waits
                                          // for a writer that never comes. A program that simply
                                          // opened it would hang, and no message box would appear
                                          // in time.
                                          const QString fifo = scratch + QStringLiteral("/pipe.wrl");
                                          ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
                                          return fifo;
                                      },
                                      "An invalid file handle was associated with %1."},
                      OpenFailureCase{"MissingWithANewline",
                                      [](const QString& scratch) { return scratch + QStringLiteral("/two\nlines.wrl"); },
                                      "%1 was not found."}),
    [](const auto& info) { return Label(info); });

// Nobody may be there to answer a message box: the run says why on stderr alone and ends by
// itself (the wait for the exit is only a safety net).
TEST_P(HiddenRun, SaysWhyOnStderrAloneAndEndsAtOnceWithExitCode1)
{
    WriteColours(kChosenColours);
    // Serves the second failure; missing.wrl is not made, which is the first.
    QDir(m_program.Home()).mkdir(QStringLiteral("folder.wrl"));
    const struct {
        QString file;
        const char* message;
    } failures[] = {
        {Scratch(QStringLiteral("missing.wrl")), "%1 was not found."},
        {Scratch(QStringLiteral("folder.wrl")), "Access to %1 was denied."},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(qPrintable(failure.file));
        Start(GetParam().arguments(failure.file, m_program.Home()));
        // A message box would hold the run until the wait timed out, so the exit also shows that
        // none stood in its way.
        EXPECT_EQ(WaitForExit(), 1);
        // The whole of stderr is compared, so a further warning, or output carried over from the
        // previous run in this loop, would fail the test.
        EXPECT_EQ(StandardError(), QStringLiteral("dravik: ") + QString::fromUtf8(failure.message).arg(failure.file) +
                                       QLatin1Char('\n'));
        EXPECT_EQ(ReadColours(), kChosenColours);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HiddenRun,
    ::testing::Values(HiddenRunCase{"Print", [](const QString& file, const QString&) { return QStringList{QStringLiteral("-p"), file}; }},
                      HiddenRunCase{"PrintTo",
                                    [](const QString& file, const QString& home) {
                                        // The names after -pt are the file, printer, driver and
                                        // port; the port is the path of the PDF to write.
                                        return QStringList{QStringLiteral("-pt"), file, QStringLiteral("PDF"), QStringLiteral("PDF"),
                                                           home + QStringLiteral("/out.pdf")};
                                    }},
                      HiddenRunCase{"DesktopPrint",
                                    [](const QString& file, const QString&) {
                                        // The word after the file tells what the desktop asks for.
                                        return QStringList{QStringLiteral("-dde"), file, QStringLiteral("print")};
                                    }}),
    [](const auto& info) { return Label(info); });

// A file-size limit (ulimit -f) is a failed write like a full disk, not a signal that ends the run.
TEST_F(ProgramRun, APrintIntoAFileBeyondTheFileSizeLimitSaysSoAndLeavesTheFile)
{
    const QString model = Scratch(QStringLiteral("model.wrl"));
    const QString pdf = Scratch(QStringLiteral("out.pdf"));
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement. An empty model is enough to print.
    QFile(model).open(QIODevice::WriteOnly);
    const QStringList printTo{QStringLiteral("-pt"), model, QStringLiteral("PDF"), QStringLiteral("PDF"), pdf};
    // A run without a limit first: it registers, which the next run need not write again, and
    // gives the size of the whole document.
    Start(printTo);
    ASSERT_EQ(WaitForExit(), 0) << Diagnostics();
    const qint64 size = QFileInfo(pdf).size();
    // Half of this size becomes the limit, so an empty document would leave nothing to cut off.
    ASSERT_GT(size, 0);
    QFile existing(pdf);
    // Puts five known bytes in place of the whole document, so that the result of the limited run
    // can be told from the first one.
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
    existing.write("kept\n");
    existing.close();

    // prlimit sets the limit on itself and then becomes the program, so exit code and stderr are
    // the program's. With a document of 1000 bytes the limit is 500, which the write passes
    // halfway.
    Start(QStringList{QStringLiteral("--fsize=%1").arg(size / 2), QStringLiteral(DRAVIK_BINARY)} + printTo,
          QStringLiteral("prlimit"));
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_EQ(StandardError(),
              QStringLiteral("dravik: Nothing could be printed on %1: it could not be written completely.\n").arg(pdf));
    EXPECT_EQ(Snapshot(pdf), QByteArray("kept\n"));
    // Hidden files are listed too, so a temporary file left in the home folder would show. Folders
    // are not, which leaves out the one of the settings.
    EXPECT_EQ(QDir(m_program.Home()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("model.wrl"), QStringLiteral("out.pdf")}))
        << "the partial document is left behind";
}

TEST_F(ProgramRun, AFileThatMayNotBeReadEndsTheRunAfterTheMessage)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file; the docs tests cover this as another user";
    QFile secret(Scratch(QStringLiteral("secret.wrl")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("x");
    secret.close();
    // Follows the write and leaves the owner no right to read; the program runs as the same user
    // and is refused.
    ASSERT_TRUE(secret.setPermissions(QFile::WriteOwner));
    const X11Client::WindowId box = StartAndWaitForWindow({secret.fileName()}, kMessageCaption);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(StandardError().contains(QStringLiteral("Access to %1 was denied.").arg(secret.fileName())))
        << Diagnostics();
    EXPECT_NE(CloseAndWaitForExit(box), 0);
}

// Names as users give them, and contents that the program must not read.
TEST_F(ProgramRun, AnyFileOpensByItsNameAndKeepsItsBytes)
{
    // Quotes, a dollar sign and backticks would be changed by a shell, and a newline would break
    // anything that works by lines. The last content needs its length of 10 because it starts with
    // a zero byte, where the array would otherwise end, empty.
    const struct {
        QString name;
        QByteArray content;
    } cases[] = {
        {QStringLiteral("two words.wrl"), QByteArray()},
        {QStringLiteral("it's \"quoted\" $HOME `x`.wrl"), QByteArray("#VRML V2.0 utf8\n")},
        {QStringLiteral("two\nlines.wrl"), QByteArray()},
        {QStringLiteral("ünïcødé 模型.wrl"), QByteArray("\0\xff\xfe binary", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        QFile model(Scratch(c.name));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write(c.content);
        model.close();
        const X11Client::WindowId mainWindow =
            StartAndWaitForWindow({model.fileName()}, QStringLiteral("Morvane - ") + c.name);
        ASSERT_NE(mainWindow, 0u);
        EXPECT_EQ(CloseAndWaitForExit(mainWindow), 0);
        // Read after the exit, so that a write while the program closes would be seen as well.
        EXPECT_EQ(Snapshot(model.fileName()), c.content);
    }
}

TEST_P(UnkeptProfile, TheRunWorksAndEndsNormallyLeavingWhatIsThere)
{
    // Makes the parent only; what stands at the profile folder's own path is up to the case.
    ASSERT_TRUE(QDir().mkpath(Scratch(QStringLiteral("config"))));
    if (!GetParam().make(ProfilePath()))
        GTEST_SKIP() << "the profile folder could not be made read-only here";
    // Taken before the run to compare with afterwards. For the case where a file stands in place
    // of the folder, the profile is "absent" and the folder gives the bytes "mine\n"; for a real
    // folder the mode is compared.
    const QByteArray before = Snapshot(ProfilePath());
    const QByteArray folderBefore = Snapshot(ProfileFolder());
    const X11Client::WindowId mainWindow = StartAndWaitForWindow({}, QStringLiteral("Morvane - Model1"));
    ASSERT_NE(mainWindow, 0u);
    EXPECT_EQ(CloseAndWaitForExit(mainWindow), 0);
    EXPECT_EQ(StandardError(), QStringLiteral("dravik: ") + QString::fromUtf8(GetParam().note).arg(ProfilePath()) +
                                   QLatin1Char('\n'));
    EXPECT_EQ(Snapshot(ProfilePath()), before);
    EXPECT_EQ(Snapshot(ProfileFolder()), folderBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnkeptProfile,
    ::testing::Values(
        UnkeptProfileCase{"Fifo",
                          [](const QString& profile) {
                              // The fifo stands at the profile's own path, so a program that
                              // opened it to read its settings would wait without end.
                              return QDir().mkpath(QFileInfo(profile).absolutePath()) &&
                                     ::mkfifo(QFile::encodeName(profile).constData(), 0600) == 0;
                          },
                          "%1 is not a file; no settings are read or kept"},
        UnkeptProfileCase{"Folder", [](const QString& profile) { return QDir().mkpath(profile); },
                          "%1 is not a file; no settings are read or kept"},
        UnkeptProfileCase{"FolderIsAFile",
                          [](const QString& profile) {
                              // A file takes the place of the folder, so nothing can be created
                              // beneath it. The 5 is the length of "mine\n".
                              QFile file(QFileInfo(profile).absolutePath());
                              return file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5;
                          },
                          "the settings could not be written to %1"},
        // Root writes anywhere, except on a read-only mount.
        UnkeptProfileCase{"ReadOnlyFolder",
                          [](const QString& profile) {
                              const QString folder = QFileInfo(profile).absolutePath();
                              // Has to come first, while the folder can still be written to.
                              if (!WriteStoredProfile(profile))
                                  return false;
                              // For an ordinary user the permission bits are enough: without the
                              // write bit no file can be created or replaced in the folder.
                              if (::geteuid() != 0)
                                  return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
                              const QByteArray path = QFile::encodeName(folder);
                              // The first call binds the folder onto itself, which makes it a
                              // mount point. The read-only flag has no effect on a new bind mount,
                              // so a second call remounts it. Where mounting is not permitted the
                              // result is false and the case is skipped.
                              return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                                     ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                             nullptr) == 0;
                          },
                          "the settings could not be written to %1"}),
    [](const auto& info) { return Label(info); });

// A name on the command line is that file in the run's folder, also a name that starts with ":"
// (which Qt alone takes for a resource) or "~" (which only a shell expands); the recent-file list
// keeps its absolute path, which names the same file from any folder.
TEST_F(ProgramRun, ExistingFileOpensByItsPath)
{
    const struct {
        QString argument;
        QString file; // under the run's folder
    } cases[] = {
        {Scratch(QStringLiteral("cube.wrl")), QStringLiteral("cube.wrl")},
        {QStringLiteral("cube.wrl"), QStringLiteral("cube.wrl")},
        {QStringLiteral(":x.wrl"), QStringLiteral(":x.wrl")},
        {QStringLiteral(":/x.wrl"), QStringLiteral(":/x.wrl")},
        {QStringLiteral("~/x.wrl"), QStringLiteral("~/x.wrl")},
    };
    // The relative names of the table are looked up from here.
    m_program.SetWorkingDirectory(m_program.Home());
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.argument));
        // Not QDir::filePath, which leaves a name that starts with ":" as it is.
        const QString path = m_program.Home() + QLatin1Char('/') + c.file;
        // Some names have a folder part: for "~/x.wrl" this makes a folder that is really called
        // "~" in the home folder, and ":" likewise.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile model(path);
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.close();
        // The title shows the last part of the path alone, so "~/x.wrl" gives "x.wrl".
        const X11Client::WindowId mainWindow =
            StartAndWaitForWindow({c.argument}, QStringLiteral("Morvane - ") + QFileInfo(path).fileName());
        ASSERT_NE(mainWindow, 0u);
        EXPECT_EQ(CloseAndWaitForExit(mainWindow), 0);
        EXPECT_EQ(ReadColours(), kDefaultColours);
        const QSettings profile(ProfilePath(), QSettings::IniFormat);
        // The runs share one profile, so File1 has to be the file just opened, ahead of those from
        // earlier rounds.
        EXPECT_EQ(profile.value(QStringLiteral("Recent File List/File1")).toString().toStdString(), path.toStdString());
    }
}

// A display whose server has no GLX: a second, private server of the test's own.
TEST_F(ProgramRun, WithoutGlxTheDocumentWindowOpensSilently)
{
    // Set before the start, because a child gets its environment when it is launched.
    m_program.SetVariable(QStringLiteral("XVFB_OPTIONS"), QStringLiteral("-extension GLX"));
    // The first line of stdout names the private display; the program's own output follows.
    Start({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo \"$DISPLAY\"; exec \"$0\""),
           QStringLiteral(DRAVIK_BINARY)},
          QStringLiteral(WITH_XVFB));
    // With sh -c the argument after the script is $0, so the shell prints the display's name and
    // exec then turns it into the program. The name is needed before the test can connect to that
    // server.
    const std::optional<QByteArray> firstLine = m_program.ReadOutputLine(kAppearTimeoutMs);
    ASSERT_TRUE(firstLine) << Diagnostics();
    const QString display = QString::fromLocal8Bit(*firstLine).trimmed();

    X11Client privateServer(display);
    ASSERT_TRUE(privateServer.IsConnected()) << qPrintable(display);
    // Without this check the test would also pass on a server that still offers GLX, and prove
    // nothing.
    ASSERT_FALSE(privateServer.HasExtension("GLX"));
    const X11Client::WindowId mainWindow = WaitForWindow(QStringLiteral("Morvane - Model1"), privateServer);
    ASSERT_NE(mainWindow, 0u) << qPrintable(privateServer.ShownTitles().join(QStringLiteral(", ")))
                              << Diagnostics();
    EXPECT_TRUE(privateServer.FindWindows(kMessageCaption).empty());
    // Closed through the private server's connection; CloseAndWaitForExit would ask m_x, which
    // belongs to the other server.
    EXPECT_TRUE(privateServer.RequestClose(mainWindow));
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(StandardError().toStdString(), "");
}

TEST_F(ProgramRun, TerminationSignalEndsTheRunThroughTheNormalExit)
{
    // The window is waited for first: a signal sent too early could arrive before the program
    // handles it, and would then kill the process.
    ASSERT_NE(StartAndWaitForWindow({}, QStringLiteral("Morvane - Model1")), 0u);
    ::kill(pid_t(m_program.ProcessId()), SIGTERM);
    // WaitForExit also checks for a normal end, so dying of the signal would fail here even before
    // the code is compared.
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadColours(), kDefaultColours) << "the settings are written as at any exit";
}

TEST_F(ProgramRun, TerminationSignalEndsARunWaitingOnItsStartUpMessage)
{
    WriteColours(kChosenColours);
    // The window waited for is the message box, so the signal arrives while the run waits for an
    // answer to it.
    ASSERT_NE(StartAndWaitForWindow({Scratch(QStringLiteral("missing.wrl"))}, kMessageCaption), 0u);
    ::kill(pid_t(m_program.ProcessId()), SIGTERM);
    EXPECT_EQ(WaitForExit(), 1) << "the start failed, so the run ends as after the message";
    EXPECT_EQ(ReadColours(), kChosenColours);
}
