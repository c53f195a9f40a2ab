#include "ShellRequestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Requests are short; anything longer is not one of ours.
constexpr qsizetype kMaxMessageSize = 64 * 1024;
// A client that does not finish its message in this time is dropped.
constexpr int kClientTimeoutMs = 5000;

QString SocketFolder(const QString& service)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QFile::decodeName(runtime) + QLatin1Char('/') + service;
    return QStringLiteral("/tmp/%1-%2").arg(service).arg(::getuid());
}

// The folder is a real folder of this user that nobody else can enter.
bool IsPrivateFolder(const QString& folder)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & 0077) == 0;
}

bool MakePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    // Only a folder of this user's own is tightened; anything else is not used.
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    return IsPrivateFolder(folder) || ::chmod(path.constData(), 0700) == 0;
}

bool PeerIsThisUser(QLocalSocket* socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

ShellRequestServer::ShellRequestServer(const QString& service, const QString& topic, Validator accepts,
                                       Handler carryOut)
    : m_service(service), m_topic(topic), m_accepts(std::move(accepts)), m_carryOut(std::move(carryOut)),
      m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &ShellRequestServer::OnNewConnection);
}

ShellRequestServer::~ShellRequestServer()
{
    if (m_server->isListening()) {
        const QString path = m_server->fullServerName();
        m_server->close();
        QFile::remove(path);
    }
}

QString ShellRequestServer::SocketPath(const QString& service, const QString& topic)
{
    return SocketFolder(service) + QLatin1Char('/') + service + QLatin1Char('.') + topic;
}

bool ShellRequestServer::Listen()
{
    if (!MakePrivateFolder(SocketFolder(m_service)))
        return false;
    const QString path = SocketPath(m_service, m_topic);
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000))
        return false;
    // Nobody answers: what is left there is the socket of a program that has ended.
    QLocalServer::removeServer(path);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(path);
}

bool ShellRequestServer::IsListening() const
{
    return m_server->isListening();
}

void ShellRequestServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            continue;
        }
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void ShellRequestServer::OnReadyRead(QLocalSocket* socket)
{
    // The message stays in the socket's buffer until both of its parts have arrived.
    const QByteArray data = socket->peek(socket->bytesAvailable());
    const qsizetype topicEnd = data.indexOf('\0');
    const qsizetype requestEnd = topicEnd < 0 ? -1 : data.indexOf('\0', topicEnd + 1);
    if (requestEnd < 0) {
        if (data.size() > kMaxMessageSize)
            socket->abort();
        return;
    }
    socket->read(requestEnd + 1);
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);

    const QByteArray topic = data.left(topicEnd);
    const QByteArray raw = data.mid(topicEnd + 1, requestEnd - topicEnd - 1);
    const QString request = QString::fromUtf8(raw);
    const bool valid = request.toUtf8() == raw; // refuses bytes that are not UTF-8
    const bool accepted = valid && QString::fromUtf8(topic) == m_topic && m_accepts(request);
    socket->write(accepted ? "1\n" : "0\n");
    socket->flush();
    socket->disconnectFromServer();
    // Carried out once the answer is on its way: opening a file may show a message and wait.
    if (accepted)
        QTimer::singleShot(0, this, [this, request] { m_carryOut(request); });
}

std::optional<bool> ShellRequestServer::Send(const QString& service, const QString& topic, const QString& request,
                                             int timeoutMs)
{
    // A socket in a folder that someone else could have put there is not this user's program.
    if (!IsPrivateFolder(SocketFolder(service)))
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(SocketPath(service, topic));
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;
    socket.write(topic.toUtf8() + '\0' + request.toUtf8() + '\0');
    if (!socket.waitForBytesWritten(timeoutMs))
        return std::nullopt;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    answer += socket.readAll();
    if (!answer.contains('\n'))
        return std::nullopt;
    return answer.startsWith("1");
}
