/*
 * Gathers one message from a socket through the event loop, hands it on once, and closes after the
 * answer. The notifier and both timers lead into Receive, which acts only in the reading stage.
 * The stage moves forward only, so late events cannot deliver a message twice. The descriptor must
 * be non-blocking, as ReadAvailable reads until nothing is left.
 */
#include "ShellRequestConnection.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

ShellRequestConnection::ShellRequestConnection(int fd, qsizetype maxMessageSize, int silenceMs, int overallMs,
                                               MessageHandler onMessage, QObject* parent)
    : QObject(parent), m_fd(fd), m_maxMessageSize(maxMessageSize), m_onMessage(std::move(onMessage)),
      m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)), m_silence(new QTimer(this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &ShellRequestConnection::Receive);
    m_silence->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, &ShellRequestConnection::OnSilence);
    m_silence->start(silenceMs);
    // Unlike the silence timer, this one is not restarted by arriving bytes, so a slow trickle
    // cannot hold the connection open.
    QTimer::singleShot(overallMs, this, &ShellRequestConnection::OnOverallLimit);
}

ShellRequestConnection::~ShellRequestConnection()
{
    // The notifier must go before its descriptor is closed; as a child it would otherwise outlive
    // it.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

ShellRequestConnection::Received ShellRequestConnection::Receive()
{
    if (m_stage != Stage::reading)
        return Received::nothing;
    const Received received = ReadAvailable();
    if (received == Received::more)
        m_silence->start();
    // Both NULs must lie within the limit; the extra byte that may have been read does not count.
    const QByteArray message = m_received.left(m_maxMessageSize);
    const qsizetype topicEnd = message.indexOf('\0');
    const qsizetype requestEnd = topicEnd < 0 ? -1 : message.indexOf('\0', topicEnd + 1);
    if (requestEnd >= 0) {
        // Whole, whether or not the client is still there to hear the answer.
        m_stage = Stage::handedOn;
        m_notifier->setEnabled(false);
        m_silence->stop();
        m_onMessage(*this, message.left(topicEnd), message.mid(topicEnd + 1, requestEnd - topicEnd - 1));
    } else if (received == Received::ended || m_received.size() >= m_maxMessageSize) {
        Close();
    }
    return received;
}

ShellRequestConnection::Received ShellRequestConnection::ReadAvailable()
{
    Received received = Received::nothing;
    // Never more than one byte beyond the limit: that is enough to know the message is too long.
    while (m_received.size() <= m_maxMessageSize) {
        char buffer[4096];
        // At least 1 inside the loop, so a result of 0 from recv means the end of the stream. With
        // a limit of 65536 and 65530 bytes held, it is 7.
        const qsizetype room = m_maxMessageSize + 1 - m_received.size();
        const ssize_t got = ::recv(m_fd, buffer, size_t(std::min<qsizetype>(room, qsizetype(sizeof buffer))), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0)
            return Received::ended;
        m_received.append(buffer, got);
        received = Received::more;
    }
    return received;
}

void ShellRequestConnection::OnSilence()
{
    // New bytes have restarted the timer in Receive, so only a truly silent client is dropped.
    if (Receive() == Received::nothing && m_stage == Stage::reading)
        Close();
}

void ShellRequestConnection::OnOverallLimit()
{
    Receive();
    if (m_stage == Stage::reading)
        Close();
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
    if (std::exchange(m_stage, Stage::closed) == Stage::closed)
        return;
    // After the shutdown the descriptor stays readable and would keep waking the loop until the
    // deletion.
    m_notifier->setEnabled(false);
    m_silence->stop();
    ::shutdown(m_fd, SHUT_RDWR);
    // Deferred, as Close can run inside Receive or a handler that still uses this object; the
    // destructor then closes the descriptor.
    deleteLater();
}
