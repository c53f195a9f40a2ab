#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>

class QSocketNotifier;

// One client's connection to the request server, on the accepted descriptor that it owns. It
// gathers the topic and the request, each ended by a NUL byte, and hands both on once they are
// whole. It closes itself, without an answer, when the client goes, when more than a message's
// limit arrives without them, or when they are not whole in time.
class ShellRequestConnection : public QObject {
public:
    using MessageHandler =
        std::function<void(ShellRequestConnection& connection, const QByteArray& topic, const QByteArray& request)>;

    ShellRequestConnection(int fd, qsizetype maxMessageSize, int idleTimeoutMs, MessageHandler onMessage,
                           QObject* parent);
    ~ShellRequestConnection() override;
    ShellRequestConnection(const ShellRequestConnection&) = delete;
    ShellRequestConnection& operator=(const ShellRequestConnection&) = delete;

    // Sends the answer and ends the connection; the object is deleted from the event loop.
    void Answer(const QByteArray& answer);

private:
    void OnReadable();
    void Close();

    int m_fd;
    qsizetype m_maxMessageSize;
    MessageHandler m_onMessage;
    QSocketNotifier* m_notifier;
    QByteArray m_received;
};
