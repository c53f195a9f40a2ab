#include "ShellRequestServer.h"

#include "InstanceLock.h"
#include "RuntimeFolder.h"
#include "ShellRequestConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Requests are short; anything longer is not one of ours.
constexpr qsizetype kMaxMessageSize = 64 * 1024;
// A connection that sends nothing for so long before its message is whole is dropped, and so is
// one that has not sent all of it by the overall limit, far more than a client needs.
constexpr int kSilenceMs = 2000;
constexpr int kConnectionLimitMs = 30000;
// Connections served at once; the desktop opens one per file, one after the other.
constexpr int kMaxConnections = 32;
// The pause before accepting again when the system lacks memory or descriptors.
constexpr int kAcceptPauseMs = 200;
// The pause between attempts to make the socket again while the system lacks memory or descriptors.
constexpr int kRelistenMs = 1000;
// Attempts to make the socket again while its folder keeps going.
constexpr int kRestoreRounds = 3;
// How long a client tries to reach the server that holds the lock (one that is still starting
// or busy), and how long it then waits for the answer.
constexpr int kReachTimeoutMs = 30000;
constexpr int kAnswerTimeoutMs = 30000;
constexpr useconds_t kRetryMicroseconds = 20000;

void Say(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
}

bool PeerIsThisUser(int fd)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

std::optional<sockaddr_un> AddressOf(const QByteArray& path)
{
    sockaddr_un address{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// A connection to the socket at `path`, or -1 when nobody takes it now.
int ConnectTo(const QByteArray& path)
{
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address)
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Whether a program of this user's listens on the socket at `path`; one whose queue of connections
// not yet taken is full does too.
bool IsServedAt(const QByteArray& path)
{
    const std::optional<sockaddr_un> address = AddressOf(path);
    const int fd = address ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    const bool served = connected ? PeerIsThisUser(fd) : errno == EAGAIN;
    ::close(fd);
    return served;
}

// Failures for want of memory or descriptors, which pass.
bool IsShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS;
}

int RemainingMs(const QElapsedTimer& clock, int timeoutMs)
{
    return int(std::max<qint64>(0, timeoutMs - clock.elapsed()));
}

// Sends the message and reads the answer line; null when the server closed without one, or when
// none came in time (timedOut).
std::optional<QByteArray> Exchange(int fd, const QByteArray& message, bool& timedOut)
{
    timedOut = false;
    QElapsedTimer clock;
    clock.start();
    qsizetype sent = 0;
    while (sent < message.size()) {
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, RemainingMs(clock, kAnswerTimeoutMs)) <= 0) {
            timedOut = true;
            return std::nullopt;
        }
        const ssize_t written = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return std::nullopt;
        sent += std::max<ssize_t>(written, 0);
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, RemainingMs(clock, kAnswerTimeoutMs)) <= 0) {
            timedOut = true;
            return std::nullopt;
        }
        char buffer[16];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return std::nullopt;
        answer.append(buffer, std::max<ssize_t>(got, 0));
    }
    return answer;
}

} // namespace

ShellRequestServer::ShellRequestServer(const QString& service, const QString& topic, Taker take)
    : m_service(service), m_topic(topic), m_take(std::move(take))
{
}

ShellRequestServer::~ShellRequestServer()
{
    CloseSocket();
    delete m_folderNotifier;
    if (m_inotifyFd >= 0)
        ::close(m_inotifyFd);
    if (m_spareFd >= 0)
        ::close(m_spareFd);
    // The lock goes last: until then no other program makes a socket at the path.
    m_lock.reset();
}

QString ShellRequestServer::SocketPath(const QString& service, const QString& topic)
{
    return RuntimeFolder::PathOf(service) + QLatin1Char('/') + service + QLatin1Char('.') + topic;
}

QByteArray ShellRequestServer::SocketFile() const
{
    return QFile::encodeName(SocketPath(m_service, m_topic));
}

ShellRequestServer::State ShellRequestServer::Listen()
{
    if (m_state == State::listening)
        return m_state;
    const std::optional<QString> folder = RuntimeFolder::Make(m_service, &m_problem);
    if (!folder)
        return m_state = State::cannotServe;
    if (!m_lock)
        m_lock = std::make_unique<InstanceLock>(LockPath());
    if (!m_lock->TryAcquire())
        return m_state = State::anotherServes;
    // The lock file was removed, and the program that locked it still serves.
    if (IsServedAt(SocketFile())) {
        m_lock->Release();
        return m_state = State::anotherServes;
    }
    WatchFolder();
    if (const int error = ListenOnSocket()) {
        m_problem = SocketProblem(error);
        // The lock goes too: the next program to start finds that out for itself, at once.
        StopListening();
        return m_state = State::cannotServe;
    }
    return m_state = State::listening;
}

bool ShellRequestServer::AnotherProgramServes()
{
    if (m_state == State::listening || !RuntimeFolder::Make(m_service, &m_problem))
        return false;
    // As Listen finds it: the lock is held, or was removed from under a program that still serves.
    return !InstanceLock(LockPath()).TryAcquire() || IsServedAt(SocketFile());
}

QString ShellRequestServer::LockPath() const
{
    return SocketPath(m_service, m_topic) + QStringLiteral(".lock");
}

int ShellRequestServer::ListenOnSocket()
{
    const QByteArray path = SocketFile();
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address)
        return ENAMETOOLONG;
    // The lock is held: whatever lies at the path is left from a program that has ended, or is
    // not ours.
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return errno;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return errno;
    struct stat status {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::lstat(path.constData(), &status) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    m_listenFd = fd;
    m_socketDevice = status.st_dev;
    m_socketInode = status.st_ino;
    if (m_spareFd < 0)
        m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShellRequestServer::OnIncoming);
    return 0;
}

QString ShellRequestServer::SocketProblem(int error) const
{
    return QStringLiteral("the socket %1 could not be made: %2")
        .arg(SocketPath(m_service, m_topic), QString::fromLocal8Bit(std::strerror(error)));
}

bool ShellRequestServer::OwnsSocketFile() const
{
    struct stat status {};
    return m_listenFd >= 0 && ::lstat(SocketFile().constData(), &status) == 0 && status.st_dev == m_socketDevice &&
           status.st_ino == m_socketInode;
}

void ShellRequestServer::CloseSocket()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_listenFd < 0)
        return;
    if (OwnsSocketFile())
        ::unlink(SocketFile().constData());
    ::close(m_listenFd);
    m_listenFd = -1;
}

void ShellRequestServer::Relisten(const QString& reason)
{
    Say(QStringLiteral("the socket for the desktop's requests %1; listening again").arg(reason));
    CloseSocket();
    Restore();
}

void ShellRequestServer::WatchFolder()
{
    if (m_inotifyFd < 0) {
        m_inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotifyFd < 0)
            return;
        m_folderNotifier = new QSocketNotifier(m_inotifyFd, QSocketNotifier::Read, this);
        connect(m_folderNotifier, &QSocketNotifier::activated, this, &ShellRequestServer::OnFolderChanged);
    }
    // The same folder keeps its watch; one moved elsewhere is no longer of interest.
    const int watch = ::inotify_add_watch(m_inotifyFd, QFile::encodeName(RuntimeFolder::PathOf(m_service)).constData(),
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                              IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW);
    if (m_folderWatch >= 0 && watch != m_folderWatch)
        ::inotify_rm_watch(m_inotifyFd, m_folderWatch);
    m_folderWatch = watch;
}

void ShellRequestServer::OnFolderChanged()
{
    // What changed is looked at in the folder itself, which the events may already be behind.
    alignas(inotify_event) char buffer[4096];
    while (::read(m_inotifyFd, buffer, sizeof buffer) > 0) {
    }
    if (m_state == State::listening)
        Restore();
}

void ShellRequestServer::Restore()
{
    int error = 0;
    // A cleaner may still be taking the folder away while it is put back.
    for (int round = 0; round < kRestoreRounds; ++round) {
        if (!RuntimeFolder::Make(m_service, &m_problem)) {
            GiveUp(m_problem);
            return;
        }
        WatchFolder();
        m_lock->TryAcquire();
        if (OwnsSocketFile())
            return;
        // Both the lock and the socket were taken away, and meanwhile another program took over.
        if (!m_lock->IsHeld() && IsServedAt(SocketFile())) {
            Say(QStringLiteral("another program serves the desktop's requests now"));
            StopListening();
            m_state = State::anotherServes;
            return;
        }
        if (m_listenFd >= 0)
            Say(QStringLiteral("the socket for the desktop's requests was removed or replaced; listening again"));
        CloseSocket();
        error = ListenOnSocket();
        if (error != ENOENT)
            break;
    }
    if (error == 0)
        return;
    if (!IsShortage(error)) {
        GiveUp(SocketProblem(error));
        return;
    }
    if (!m_retry) {
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        m_retry->setInterval(kRelistenMs);
        connect(m_retry, &QTimer::timeout, this, [this] {
            Restore();
            if (m_listenFd >= 0)
                Say(QStringLiteral("listening again for the desktop's requests"));
        });
    }
    m_retry->start();
}

void ShellRequestServer::StopListening()
{
    CloseSocket();
    if (m_retry)
        m_retry->stop();
    if (m_folderWatch >= 0)
        ::inotify_rm_watch(m_inotifyFd, m_folderWatch);
    m_folderWatch = -1;
    m_lock->Release();
}

void ShellRequestServer::GiveUp(const QString& problem)
{
    Say(QStringLiteral("the desktop's requests cannot be answered: %1").arg(problem));
    m_problem = problem;
    StopListening();
    m_state = State::cannotServe;
}

void ShellRequestServer::NoteOutOfDescriptors()
{
    if (std::exchange(m_saidOutOfDescriptors, true))
        return;
    Say(QStringLiteral("out of file descriptors: desktop requests are refused until some are free"));
}

void ShellRequestServer::OnIncoming()
{
    // Lost when another descriptor took its place while it was lent out.
    if (m_spareFd < 0)
        m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    while (m_listenFd >= 0) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (!OnAcceptFailure(errno))
                return;
            continue;
        }
        m_saidOutOfDescriptors = false;
        // A newcomer that found the lock file removed held a new one for a moment; by the time
        // it connects with its request, it has let go.
        m_lock->TryAcquire();
        // Refused without an answer: the client tries again.
        if (m_connections >= kMaxConnections || !PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* connection = new ShellRequestConnection(
            fd, kMaxMessageSize, kSilenceMs, kConnectionLimitMs,
            [this](ShellRequestConnection& from, const QByteArray& topic, const QByteArray& raw) {
                OnMessage(from, topic, raw);
            },
            this);
        ++m_connections;
        connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
    }
}

bool ShellRequestServer::OnAcceptFailure(int error)
{
    switch (error) {
    case EAGAIN:
        return false;
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
        return true;
    case EMFILE:
    case ENFILE:
        NoteOutOfDescriptors();
        // The spare descriptor makes room to take the waiting connection and close it.
        if (m_spareFd >= 0) {
            ::close(m_spareFd);
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            m_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                return true;
        }
        [[fallthrough]];
    case ENOBUFS:
    case ENOMEM:
        // Not at once again: the waiting connection would wake the loop without end.
        m_notifier->setEnabled(false);
        QTimer::singleShot(kAcceptPauseMs, m_notifier, [notifier = m_notifier] { notifier->setEnabled(true); });
        return false;
    default:
        Relisten(QStringLiteral("failed (%1)").arg(QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
}

void ShellRequestServer::OnMessage(ShellRequestConnection& connection, const QByteArray& topic,
                                   const QByteArray& raw)
{
    const QString request = QString::fromUtf8(raw);
    const bool valid = request.toUtf8() == raw; // refuses bytes that are not UTF-8
    const bool taken = valid && QString::fromUtf8(topic) == m_topic && m_take(request);
    connection.Answer(taken ? "1\n" : "0\n");
}

ShellRequestServer::Delivery ShellRequestServer::HandOver(const QString& request)
{
    const QByteArray message = m_topic.toUtf8() + '\0' + request.toUtf8() + '\0';
    if (message.size() > kMaxMessageSize) {
        Say(QStringLiteral("the request is longer than 64 KiB and is not sent"));
        return Delivery::refused;
    }
    const QByteArray path = QFile::encodeName(SocketPath(m_service, m_topic));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kReachTimeoutMs) {
        switch (Listen()) {
        case State::listening:
            return Delivery::servedHere;
        case State::cannotServe:
            Say(m_problem);
            return Delivery::refused;
        default:
            break;
        }
        const int fd = ConnectTo(path);
        if (fd < 0) {
            ::usleep(kRetryMicroseconds);
            continue;
        }
        if (!PeerIsThisUser(fd)) {
            // Not this user's program: the path is freed for the one that takes the lock.
            ::close(fd);
            struct stat status {};
            if (::lstat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
                ::unlink(path.constData());
            continue;
        }
        bool timedOut = false;
        const std::optional<QByteArray> answer = Exchange(fd, message, timedOut);
        ::close(fd);
        if (answer) {
            if (answer->startsWith('1'))
                return Delivery::taken;
            Say(QStringLiteral("the running program refused the request"));
            return Delivery::refused;
        }
        if (timedOut) {
            Say(QStringLiteral("the running program has not answered; the request is left to it"));
            return Delivery::unanswered;
        }
        // Closed without an answer: it could not take the request now.
        ::usleep(kRetryMicroseconds);
    }
    Say(QStringLiteral("no running program took the request"));
    return Delivery::unanswered;
}
