#include "support/DocFixture.h"
#include "support/StderrCapture.h"
#include "support/X11Client.h"

#include "platform/desktop/ShellRequestConnection.h"
#include "platform/docview/documents/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

ino_t Inode(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Counts the events of a kind (the times a file is opened, say) on a file or in a folder while
// it lives, by any process.
class EventCount {
public:
    EventCount(const QString& path, uint32_t events)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watching(m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), events) >= 0)
    {
    }
    ~EventCount()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;

    bool IsWatching() const { return m_watching; }
    // The events so far.
    int Count()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < got; ++m_count)
                at += ssize_t(sizeof(inotify_event)) + reinterpret_cast<const inotify_event*>(buffer + at)->len;
        return m_count;
    }

private:
    int m_fd;
    bool m_watching;
    int m_count = 0;
};

// The program run as the shell's server beside the test, with the test's folders.
class RequestChannel : public DocFixture {
protected:
    void TearDown() override
    {
        for (int fd : m_idle)
            ::close(fd);
        for (pid_t pid : m_stopped)
            ::kill(pid, SIGCONT);
        DocFixture::TearDown();
    }

    // A `-dde` run serving the shell, once its socket is there.
    bool StartServer(ProgramProcess& server, const QString& shellPrefix = QString())
    {
        const bool started =
            shellPrefix.isEmpty()
                ? server.Start({QStringLiteral("-dde")})
                : server.Start({QStringLiteral("-c"), shellPrefix + QStringLiteral(" && exec \"$0\" -dde"),
                                QStringLiteral(DRAVIK_BINARY)},
                               QStringLiteral("/bin/sh"));
        return started && QTest::qWaitFor([&] { return QFileInfo::exists(SocketPath()); }, kPatienceMs);
    }

    // Connections that send nothing; up to `count`, fewer when the server's queue is full.
    int OpenIdleConnections(int count)
    {
        const QByteArray path = QFile::encodeName(SocketPath());
        int opened = 0;
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                break;
            }
            m_idle.push_back(fd);
            ++opened;
        }
        return opened;
    }

    // The idle connections that the server has closed.
    size_t ClosedByServer() const
    {
        size_t closed = 0;
        for (int fd : m_idle) {
            pollfd hangUp{fd, POLLIN, 0};
            if (::poll(&hangUp, 1, 0) == 1 && (hangUp.revents & POLLHUP))
                ++closed;
        }
        return closed;
    }

    void Stop(const ProgramProcess& program)
    {
        ::kill(pid_t(program.ProcessId()), SIGSTOP);
        m_stopped.push_back(pid_t(program.ProcessId()));
    }
    void Continue(const ProgramProcess& program) { ::kill(pid_t(program.ProcessId()), SIGCONT); }

    static size_t WindowsTitled(const QString& title) { return X11Client().FindWindows(title).size(); }

    // A client's connection to the server's socket; -1 when none could be made.
    int Connect() const
    {
        const QByteArray path = QFile::encodeName(SocketPath());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        ::close(fd);
        return -1;
    }
    static QByteArray OpenMessage(const QString& path)
    {
        return QByteArray("system", 7) + QStringLiteral("[open(\"%1\")]").arg(path).toUtf8() + '\0';
    }
    static bool Send(int fd, const QByteArray& bytes)
    {
        return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    // What the server sends until it ends the connection; null when it has not within the patience.
    static std::optional<QByteArray> ReadToEnd(int fd)
    {
        QByteArray received;
        for (;;) {
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, kPatienceMs) != 1)
                return std::nullopt;
            char buffer[256];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return received;
            received.append(buffer, got);
        }
    }
    static bool IsDocumentShown(const QString& name)
    {
        return X11Client().WaitForWindow(QStringLiteral("Morvane - ") + name, kPatienceMs) != 0;
    }
    // Whether a program holds the lock at the path (a look that takes it lets it go at once).
    static bool IsLocked(const QString& path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        return locked;
    }
    QString LockPath() const { return SocketPath() + QStringLiteral(".lock"); }

    std::vector<int> m_idle;
    std::vector<pid_t> m_stopped;
};

} // namespace

#ifdef __SANITIZE_ADDRESS__
// The sanitizers' own checks take a descriptor (a pipe for each look at memory), so that running
// out of them gives false findings: there only the cap on connections is tried.
constexpr int kDescriptorLimit = 96;
constexpr bool kRunsOut = false;
#else
constexpr int kDescriptorLimit = 40;
constexpr bool kRunsOut = true;
#endif

TEST_F(RequestChannel, ServingSurvivesRunningOutOfDescriptors)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server, QStringLiteral("ulimit -n %1").arg(kDescriptorLimit)));
    const size_t opened = size_t(OpenIdleConnections(300));
    EXPECT_GT(opened, size_t(kDescriptorLimit));
    // Past the flood: the server cannot hold more connections than it has descriptors.
    EXPECT_TRUE(WaitUntil([&] { return ClosedByServer() + kDescriptorLimit >= opened; }));
    // Those it held it ends once they have been silent, which frees the descriptors that opening
    // a document takes.
    EXPECT_TRUE(WaitUntil([&] { return ClosedByServer() >= opened; }));
    const QString path = File(QStringLiteral("after the flood.wrl"));
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), path}, kPatienceMs), 0) << "handed over, not served a second time";
    EXPECT_NE(X11Client().WaitForWindow(QStringLiteral("Morvane - after the flood.wrl"), kPatienceMs), 0u);
    EXPECT_TRUE(server.IsRunning());
    EXPECT_TRUE(QFileInfo::exists(SocketPath()));
    if (kRunsOut) {
        EXPECT_TRUE(server.ErrorOutput().contains("descriptors")) << server.ErrorOutput().toStdString();
    }
}

// A newcomer that cannot reach the server tries again every 20 ms: its tries in 1.5 s.
constexpr int kNewcomerTries = 75;

TEST_F(RequestChannel, ALiveServerWithAFullQueueKeepsItsSocketAndStaysTheOnlyOne)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    const ino_t socket = Inode(SocketPath());
    Stop(server);
    // Until the queue of connections not yet taken is full, which takes more descriptors than
    // the usual soft limit.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    OpenIdleConnections(10000);
    // The newcomer looks at the lock each time it tries to reach the server.
    EventCount looks(SocketPath() + QStringLiteral(".lock"), IN_OPEN);
    ASSERT_TRUE(looks.IsWatching());
    ProgramProcess newcomer(m_scratch.path());
    const QString path = File(QStringLiteral("full queue.wrl"));
    ASSERT_TRUE(newcomer.Start({QStringLiteral("-dde"), path}));
    // As many tries as it makes in 1.5 s at its own pace, however long they take here.
    EXPECT_TRUE(WaitUntil([&] { return looks.Count() >= kNewcomerTries; }))
        << looks.Count() << " tries";
    EXPECT_EQ(Inode(SocketPath()), socket);
    Continue(server);
    EXPECT_TRUE(newcomer.WaitForExit(kPatienceMs)) << "the newcomer serves the shell too";
    EXPECT_EQ(newcomer.ExitCode(), 0);
    EXPECT_NE(X11Client().WaitForWindow(QStringLiteral("Morvane - full queue.wrl"), kPatienceMs), 0u);
    EXPECT_EQ(Inode(SocketPath()), socket);
}

TEST_F(RequestChannel, AClientThatWaitsLongForTheAnswerLeavesTheRequestToTheServer)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    Stop(server);
    ProgramProcess client(m_scratch.path());
    const QString path = File(QStringLiteral("slow answer.wrl"));
    ASSERT_TRUE(client.Start({QStringLiteral("-dde"), path}));
    // A span, not a condition: what the client must show is that it waits, and waiting it does
    // nothing that could be awaited or counted.
    QTest::qWait(6000);
    Continue(server);
    EXPECT_TRUE(client.WaitForExit(kPatienceMs)) << "the client serves the request itself";
    EXPECT_EQ(client.ExitCode(), 0);
    EXPECT_NE(X11Client().WaitForWindow(QStringLiteral("Morvane - slow answer.wrl"), kPatienceMs), 0u);
    // The client has ended; a window of its own goes once the server has seen its connection close.
    WaitUntil([] { return WindowsTitled(QStringLiteral("Morvane - slow answer.wrl")) == 1; });
    EXPECT_EQ(WindowsTitled(QStringLiteral("Morvane - slow answer.wrl")), 1u) << "carried out twice";
}

TEST_F(DocFixture, TheServerRemovesOnlyTheSocketThatItMade)
{
    StartDocApp();
    ExitApp();
    // In its place after the last look the server takes: while it serves, it makes its own again.
    const QByteArray path = QFile::encodeName(SocketPath());
    ASSERT_EQ(::unlink(path.constData()), 0);
    const int other = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(other, 4), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(path.constData(), &before), 0);
    m_app.reset();
    struct stat after {};
    EXPECT_EQ(::lstat(path.constData(), &after), 0) << "another program's socket was removed";
    EXPECT_EQ(after.st_ino, before.st_ino);
    ::close(other);
    ::unlink(path.constData());
}

TEST_F(RequestChannel, ASocketOfAnotherUserInTheFolderIsRemovedAndTheRunServesItself)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting another user's socket needs root";
    const QString folder = QFileInfo(SocketPath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    // The other user's own folder, on the socket's file system so that the socket can move; the
    // other user enters it while still root, so that no folder above it need let that user in.
    const QByteArray foreignFolder = QFile::encodeName(m_scratch.path() + QStringLiteral("/theirs"));
    ASSERT_EQ(::mkdir(foreignFolder.constData(), 0700), 0);
    ASSERT_EQ(::chown(foreignFolder.constData(), 65534, 65534), 0);
    constexpr char kSocketName[] = "socket";
    const QByteArray planted = foreignFolder + '/' + kSocketName;
    int ready[2];
    int heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        if (::chdir(foreignFolder.constData()) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, kSocketName, sizeof kSocketName);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            ::_exit(3);
        (void)!::write(ready[1], "r", 1);
        // Answers every client as a server would, once it has sent something or closed, and tells
        // whether one sent it anything.
        while (true) {
            const int client = ::accept(fd, nullptr, nullptr);
            char buffer[4096];
            if (::recv(client, buffer, sizeof buffer, 0) > 0)
                (void)!::write(heard[1], "y", 1);
            (void)!::send(client, "1\n", 2, MSG_NOSIGNAL);
            ::close(client);
        }
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(::rename(planted.constData(), QFile::encodeName(SocketPath()).constData()), 0);

    const QString path = File(QStringLiteral("not for them.wrl"));
    StartProgram({QStringLiteral("-dde"), path});
    EXPECT_NE(X11Client().WaitForWindow(QStringLiteral("Morvane - not for them.wrl"), kPatienceMs), 0u);
    struct stat socket {};
    EXPECT_EQ(::lstat(QFile::encodeName(SocketPath()).constData(), &socket), 0);
    EXPECT_EQ(socket.st_uid, ::getuid());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    char heardAnything = 'n';
    ::fcntl(heard[0], F_SETFL, O_NONBLOCK);
    (void)!::read(heard[0], &heardAnything, 1);
    EXPECT_EQ(heardAnything, 'n') << "the request went to another user";
    for (int fd : {ready[0], ready[1], heard[0], heard[1]})
        ::close(fd);
}

namespace {

struct RuntimeCase {
    const char* name;
    // Prepares the runtime folder or the fallback; returns the value of XDG_RUNTIME_DIR.
    QString (*prepare)(const QString& scratch);
    // Whether a usable folder remains: the socket then lies in the fallback.
    bool usable;
};

void PrintTo(const RuntimeCase& runtimeCase, std::ostream* os)
{
    *os << runtimeCase.name;
}

QString MakeFolder(const QString& path, mode_t mode, uid_t owner = ::getuid())
{
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
    (void)!::chown(QFile::encodeName(path).constData(), owner, owner);
    return path;
}

QString Fallback(const QString& scratch)
{
    return scratch + QStringLiteral("/tmp/dravik-%1").arg(::getuid());
}

const RuntimeCase kRuntimeCases[] = {
    {"Relative", [](const QString&) { return QStringLiteral("runtime"); }, true},
    {"OpenToOthers", [](const QString& s) { return MakeFolder(s + QStringLiteral("/open"), 0755); }, true},
    {"OfAnotherUser", [](const QString& s) { return MakeFolder(s + QStringLiteral("/theirs"), 0700, 65534); }, true},
    {"FallbackIsALink",
     [](const QString& s) {
         MakeFolder(s + QStringLiteral("/target"), 0700);
         QFile::link(s + QStringLiteral("/target"), Fallback(s));
         return QString();
     },
     false},
    {"FallbackOpenToOthers",
     [](const QString& s) {
         MakeFolder(Fallback(s), 0777);
         return QStringLiteral("relative");
     },
     false},
    {"FallbackOfAnotherUser",
     [](const QString& s) {
         MakeFolder(Fallback(s), 0700, 65534);
         return QString();
     },
     false},
};

class RuntimeFolder : public RequestChannel, public ::testing::WithParamInterface<RuntimeCase> {};

} // namespace

TEST_P(RuntimeFolder, IsUsedOnlyWhenItIsTheUsersOwnAndPrivate)
{
    if (::geteuid() != 0 && std::strstr(GetParam().name, "AnotherUser"))
        GTEST_SKIP() << "a folder of another user needs root";
    QDir().mkpath(m_scratch.path() + QStringLiteral("/tmp"));
    const QString runtime = GetParam().prepare(m_scratch.path());
    ProgramProcess program(m_scratch.path());
    program.SetWorkingDirectory(m_scratch.path());
    program.SetVariable(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    program.SetVariable(QStringLiteral("TMPDIR"), m_scratch.path() + QStringLiteral("/tmp"));
    ASSERT_TRUE(program.Start({QStringLiteral("-dde")}));
    const QString fallbackSocket = Fallback(m_scratch.path()) + QStringLiteral("/dravik.system");
    if (GetParam().usable) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(fallbackSocket); }, kPatienceMs));
        EXPECT_FALSE(QFileInfo::exists(runtime + QStringLiteral("/dravik")));
        EXPECT_FALSE(QFileInfo::exists(m_scratch.path() + QStringLiteral("/runtime/dravik")));
    } else {
        EXPECT_TRUE(program.WaitForExit(kPatienceMs));
        EXPECT_EQ(program.ExitCode(), 1);
        EXPECT_FALSE(program.ErrorOutput().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(fallbackSocket));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RuntimeFolder, ::testing::ValuesIn(kRuntimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// This process's descriptor that listens at the socket path; -1 when none does.
int ListeningAt(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System)) {
        const int fd = entry.fileName().toInt();
        sockaddr_un address{};
        socklen_t length = sizeof address;
        int accepting = 0;
        socklen_t size = sizeof accepting;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sun_family == AF_UNIX &&
            path == address.sun_path && ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) == 0 &&
            accepting)
            return fd;
    }
    return -1;
}

} // namespace

TEST_F(DocFixture, AListeningSocketThatFailsIsMadeAgain)
{
    StartDocApp();
    const int listening = ListeningAt(SocketPath());
    ASSERT_GE(listening, 0);
    // Something that is no socket in its place: accept() fails for good.
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::dup2(other, listening), listening);
    ::close(other);
    StderrCapture capture(File(QStringLiteral("stderr"), std::nullopt));
    EXPECT_TRUE(WaitUntil([&] { return ListeningAt(SocketPath()) >= 0; })) << "no socket made again";
    const std::string said = capture.Stop();
    EXPECT_NE(said.find("listening again"), std::string::npos) << said;
    const QString file = File(QStringLiteral("after the failure.wrl"));
    EXPECT_EQ(SendRequest(QStringLiteral("[open(\"%1\")]").arg(file)), std::optional<bool>(true));
    WaitUntil([&] { return IsActive(file); });
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName(), file);
}

TEST_F(RequestChannel, ATerminationSignalEndsTheRunWithoutCarryingOutTheRequestsThatWait)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    // Files missing from a folder that is there.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    constexpr int kRequests = 50;
    for (int n = 0; n < kRequests; ++n)
        ASSERT_EQ(SendRequest(QStringLiteral("[open(\"%1/missing %2.wrl\")]").arg(Folder()).arg(n)),
                  std::optional<bool>(true));
    // The first one's message is open; the rest wait behind it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.ErrorOutput().contains("was not found"); }, kPatienceMs));
    ::kill(pid_t(server.ProcessId()), SIGTERM);
    EXPECT_TRUE(server.WaitForExit(kPatienceMs));
    EXPECT_EQ(server.ExitCode(), 0);
    // Each message box also goes to stderr.
    EXPECT_EQ(server.ErrorOutput().count("was not found"), 1) << server.ErrorOutput().toStdString();
}

TEST_F(RequestChannel, AShellStartedPrintRunEndsByItselfAndARequestSentMeanwhileIsPrinted)
{
    const QString second = File(QStringLiteral("second.wrl"), QByteArray("x"));
    const QString pdf = Folder() + QStringLiteral("/second.pdf");
    ProgramProcess first(m_scratch.path());
    ASSERT_TRUE(first.Start({QStringLiteral("-dde"), Folder() + QStringLiteral("/missing.wrl"), QStringLiteral("print")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(SocketPath()) || !first.IsRunning(); }, kPatienceMs));
    // Taken by the first run while it still serves, or else served by its own run: printed either way.
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), second, QStringLiteral("printto"), QStringLiteral("PDF"), QStringLiteral("driver"), pdf},
                         kPatienceMs),
              0);
    // Its own request failed, with nobody to show a message to: it ends by itself.
    EXPECT_TRUE(first.WaitForExit(kPatienceMs));
    EXPECT_EQ(first.ExitCode(), 1);
    EXPECT_TRUE(first.ErrorOutput().contains("missing.wrl was not found.")) << first.ErrorOutput().toStdString();
    EXPECT_EQ(PdfPageCount(pdf), 1) << "a request sent meanwhile was lost";
}

TEST_F(RequestChannel, ARequestThatHasArrivedIsCarriedOutHoweverItsClientLeaves)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    struct Leaving {
        const char* name;
        // Half-closes after sending, then reads the answer; otherwise closes without reading.
        bool halfCloses;
        // Stopped from before the client connects until after it has gone, as past the patience
        // of the program's own client.
        bool serverStopped;
    };
    for (const Leaving& leaving : {Leaving{"half-closed", true, false}, Leaving{"closed unread", false, false},
                                   Leaving{"closed while stopped", false, true}}) {
        SCOPED_TRACE(leaving.name);
        const QString name = QString::fromLatin1(leaving.name) + QStringLiteral(".wrl");
        if (leaving.serverStopped)
            Stop(server);
        const int fd = Connect();
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(Send(fd, OpenMessage(File(name))));
        if (leaving.halfCloses) {
            ASSERT_EQ(::shutdown(fd, SHUT_WR), 0);
            EXPECT_EQ(ReadToEnd(fd), std::optional<QByteArray>("1\n"));
        }
        ::close(fd);
        if (leaving.serverStopped)
            Continue(server);
        EXPECT_TRUE(IsDocumentShown(name));
    }
}

TEST_F(RequestChannel, SilenceEndsAConnectionAndSlownessDoesNot)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    // In pieces a tenth of the silence apart, for longer than the silence.
    const QString name = QStringLiteral("sent slowly.wrl");
    const QByteArray message = OpenMessage(File(name));
    const int slow = Connect();
    ASSERT_GE(slow, 0);
    constexpr int kPieces = 16;
    for (int piece = 0; piece < kPieces; ++piece) {
        const qsizetype from = message.size() * piece / kPieces;
        ASSERT_TRUE(Send(slow, message.mid(from, message.size() * (piece + 1) / kPieces - from)));
        if (piece + 1 < kPieces)
            ::usleep(200000);
    }
    EXPECT_EQ(ReadToEnd(slow), std::optional<QByteArray>("1\n"));
    ::close(slow);
    EXPECT_TRUE(IsDocumentShown(name));

    const QString unsent = QStringLiteral("never ended.wrl");
    const int silent = Connect();
    ASSERT_GE(silent, 0);
    EXPECT_TRUE(Send(silent, OpenMessage(File(unsent)).chopped(1)));
    EXPECT_EQ(ReadToEnd(silent), std::optional<QByteArray>("")) << "not closed, or answered";
    ::close(silent);
    EXPECT_EQ(WindowsTitled(QStringLiteral("Morvane - ") + unsent), 0u);
}

TEST(ShellRequestConnection, AConnectionThatNeverFallsSilentEndsAtTheOverallLimit)
{
    constexpr int kPatienceMs = 20000;
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
    bool handedOn = false;
    const QPointer<ShellRequestConnection> connection = new ShellRequestConnection(
        fds[0], 64 * 1024, 1000, 1500, [&](ShellRequestConnection&, const QByteArray&, const QByteArray&) { handedOn = true; },
        nullptr);
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] { (void)!::send(fds[1], "x", 1, MSG_NOSIGNAL); });
    trickle.start(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return connection.isNull(); }, kPatienceMs));
    EXPECT_FALSE(handedOn);
    delete connection.data();
    ::close(fds[1]);
}

namespace {

// What a cleaner of the folder takes away, given the socket's path.
struct TakenAway {
    const char* name;
    void (*take)(const QString& socket);
};

void PrintTo(const TakenAway& takenAway, std::ostream* os)
{
    *os << takenAway.name;
}

void ReplaceByAFile(const QString& path)
{
    QFile file(path + QStringLiteral(".new"));
    if (file.open(QIODevice::WriteOnly))
        file.close();
    ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData());
}

const TakenAway kTakenAway[] = {
    {"SocketRemoved", [](const QString& socket) { ::unlink(QFile::encodeName(socket).constData()); }},
    {"SocketReplacedByAFile", [](const QString& socket) { ReplaceByAFile(socket); }},
    {"LockRemoved",
     [](const QString& socket) { ::unlink(QFile::encodeName(socket + QStringLiteral(".lock")).constData()); }},
    {"LockReplacedByAFile", [](const QString& socket) { ReplaceByAFile(socket + QStringLiteral(".lock")); }},
};

class FolderCleaned : public RequestChannel, public ::testing::WithParamInterface<TakenAway> {};

} // namespace

TEST_P(FolderCleaned, TheServingProgramPutsItBackAndANewcomerHandsItsRequestOver)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    // Stopped meanwhile, so that it cannot put anything back before the newcomer looks.
    Stop(server);
    GetParam().take(SocketPath());
    EventCount lockLooks(QFileInfo(SocketPath()).absolutePath(), IN_CLOSE_WRITE);
    ASSERT_TRUE(lockLooks.IsWatching());
    const QString name = QStringLiteral("after the cleaner.wrl");
    ProgramProcess newcomer(m_scratch.path());
    ASSERT_TRUE(newcomer.Start({QStringLiteral("-dde"), File(name)}));
    // It has looked at the lock, and let go of it: it found the folder as the cleaner left it.
    ASSERT_TRUE(WaitUntil([&] { return lockLooks.Count() > 0; }));
    Continue(server);
    EXPECT_TRUE(newcomer.WaitForExit(kPatienceMs))
        << "the newcomer serves too: " << newcomer.ErrorOutput().toStdString() << server.ErrorOutput().toStdString();
    EXPECT_EQ(newcomer.ExitCode(), 0);
    EXPECT_TRUE(IsDocumentShown(name));
    EXPECT_TRUE(WaitUntil([&] { return IsLocked(LockPath()); })) << "the lock was not taken again";
    const QString next = QStringLiteral("next.wrl");
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), File(next)}, kPatienceMs), 0);
    EXPECT_TRUE(IsDocumentShown(next));
}

INSTANTIATE_TEST_SUITE_P(Table, FolderCleaned, ::testing::ValuesIn(kTakenAway),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestChannel, AFolderRemovedWhileAProgramServesIsMadeAgain)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    // The server may make its socket again before the folder has gone, and so keep it.
    QDir(QFileInfo(SocketPath()).absolutePath()).removeRecursively();
    EXPECT_TRUE(WaitUntil([&] { return Inode(SocketPath()) != 0 && IsLocked(LockPath()); }));
    const QString name = QStringLiteral("in the new folder.wrl");
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), File(name)}, kPatienceMs), 0);
    EXPECT_TRUE(IsDocumentShown(name));
}

TEST_F(RequestChannel, WhenTheLockAndTheSocketBothWentOneProgramServes)
{
    ProgramProcess server(m_scratch.path());
    ASSERT_TRUE(StartServer(server));
    Stop(server);
    ::unlink(QFile::encodeName(SocketPath()).constData());
    ::unlink(QFile::encodeName(LockPath()).constData());
    // Nothing tells the newcomer of the stopped server: it serves.
    const QString first = QStringLiteral("served by the newcomer.wrl");
    ProgramProcess newcomer(m_scratch.path());
    ASSERT_TRUE(newcomer.Start({QStringLiteral("-dde"), File(first)}));
    ASSERT_TRUE(IsDocumentShown(first));
    const ino_t socket = Inode(SocketPath());
    ASSERT_NE(socket, 0u);
    Continue(server);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.ErrorOutput().contains("serves the desktop's requests now"); },
                                kPatienceMs))
        << server.ErrorOutput().toStdString();
    const QString next = QStringLiteral("handed to the newcomer.wrl");
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), File(next)}, kPatienceMs), 0);
    EXPECT_TRUE(IsDocumentShown(next));
    EXPECT_EQ(Inode(SocketPath()), socket);
    EXPECT_TRUE(server.IsRunning());
    EXPECT_TRUE(newcomer.IsRunning());
}

namespace {

// A runtime folder where the socket cannot be made, given the test's folder.
struct Unmakeable {
    const char* name;
    QString (*runtime)(const QString& scratch);
};

void PrintTo(const Unmakeable& unmakeable, std::ostream* os)
{
    *os << unmakeable.name;
}

const Unmakeable kUnmakeable[] = {
    {"PathTooLong", [](const QString& s) { return MakeFolder(s + QLatin1Char('/') + QString(100, QLatin1Char('r')), 0700); }},
    {"FolderAtItsPath",
     [](const QString& s) {
         MakeFolder(s + QStringLiteral("/held/dravik/dravik.system"), 0700);
         MakeFolder(s + QStringLiteral("/held/dravik"), 0700);
         return MakeFolder(s + QStringLiteral("/held"), 0700);
     }},
};

class UnmakeableSocket : public RequestChannel, public ::testing::WithParamInterface<Unmakeable> {};

} // namespace

TEST_P(UnmakeableSocket, IsSaidOnceAndNoRequestWaitsForIt)
{
    const QString runtime = GetParam().runtime(m_scratch.path());
    ProgramProcess gui(m_scratch.path());
    gui.SetVariable(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    ASSERT_TRUE(gui.Start({}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gui.ErrorOutput().contains("requests cannot be answered"); }, kPatienceMs))
        << gui.ErrorOutput().toStdString();
    for (const QStringList& arguments : {QStringList{QStringLiteral("-dde")},
                                         QStringList{QStringLiteral("-dde"), File(QStringLiteral("unserved.wrl"))}}) {
        SCOPED_TRACE(qPrintable(arguments.join(QLatin1Char(' '))));
        ProgramProcess run(m_scratch.path());
        run.SetVariable(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        ASSERT_TRUE(run.Start(arguments));
        EXPECT_TRUE(run.WaitForExit(kPatienceMs));
        EXPECT_EQ(run.ExitCode(), 1);
        EXPECT_TRUE(run.ErrorOutput().contains("could not be made")) << run.ErrorOutput().toStdString();
    }
    EXPECT_TRUE(gui.IsRunning());
    EXPECT_EQ(gui.ErrorOutput().count("desktop's requests"), 1) << gui.ErrorOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, UnmakeableSocket, ::testing::ValuesIn(kUnmakeable),
                         [](const auto& info) { return std::string(info.param.name); });
