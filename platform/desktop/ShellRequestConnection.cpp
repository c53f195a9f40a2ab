#include "ShellRequestConnection.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

ShellRequestConnection::ShellRequestConnection(int fd, qsizetype maxMessageSize, int idleTimeoutMs,
                                               MessageHandler onMessage, QObject* parent)
    : QObject(parent), m_fd(fd), m_maxMessageSize(maxMessageSize), m_onMessage(std::move(onMessage)),
      m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &ShellRequestConnection::OnReadable);
    QTimer::singleShot(idleTimeoutMs, this, &ShellRequestConnection::Close);
}

ShellRequestConnection::~ShellRequestConnection()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void ShellRequestConnection::OnReadable()
{
    for (;;) {
        // Never more than one byte beyond the limit: that is enough to know the message is too long.
        char buffer[4096];
        const qsizetype room = m_maxMessageSize + 1 - m_received.size();
        const ssize_t got = ::recv(m_fd, buffer, size_t(std::min<qsizetype>(room, qsizetype(sizeof buffer))), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            Close();
            return;
        }
        m_received.append(buffer, got);
        if (m_received.size() > m_maxMessageSize)
            break;
    }
    const QByteArray message = m_received.left(m_maxMessageSize);
    const qsizetype topicEnd = message.indexOf('\0');
    const qsizetype requestEnd = topicEnd < 0 ? -1 : message.indexOf('\0', topicEnd + 1);
    if (requestEnd < 0) {
        if (m_received.size() >= m_maxMessageSize)
            Close();
        return;
    }
    m_notifier->setEnabled(false);
    m_onMessage(*this, message.left(topicEnd), message.mid(topicEnd + 1, requestEnd - topicEnd - 1));
}

void ShellRequestConnection::Answer(const QByteArray& answer)
{
    // A fresh connection's buffer takes a few bytes at once; a client that has gone gets none.
    while (::send(m_fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
    Close();
}

void ShellRequestConnection::Close()
{
    m_notifier->setEnabled(false);
    ::shutdown(m_fd, SHUT_RDWR);
    deleteLater();
}
