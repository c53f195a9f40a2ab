#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>

class QSocketNotifier;
class QTimer;

// One client's connection to the request server, on the accepted descriptor that it owns. It
// gathers the topic and the request, each ended by a NUL byte, and hands both on once they are
// whole, also when the client has closed its side or gone after sending them. It closes itself,
// without an answer, when the client goes before they are whole, when more than a message's
// limit arrives without them, when the client falls silent, or when they are not whole in the
// overall time.
class ShellRequestConnection : public QObject {
public:
    using MessageHandler =
        std::function<void(ShellRequestConnection& connection, const QByteArray& topic, const QByteArray& request)>;

    ShellRequestConnection(int fd, qsizetype maxMessageSize, int silenceMs, int overallMs, MessageHandler onMessage,
                           QObject* parent);
    ~ShellRequestConnection() override;
    ShellRequestConnection(const ShellRequestConnection&) = delete;
    ShellRequestConnection& operator=(const ShellRequestConnection&) = delete;

    // Sends the answer and ends the connection; the object is deleted from the event loop.
    void Answer(const QByteArray& answer);

private:
    enum class Received { nothing, more, ended };
    enum class Stage { reading, handedOn, closed };

    // Reads what has arrived; hands the message on once it is whole, and closes when it never
    // can be. What came this time.
    Received Receive();
    Received ReadAvailable();
    // The timers run out: what arrived meanwhile is read first, as the server may have been
    // stopped while the client went on sending.
    void OnSilence();
    void OnOverallLimit();
    void Close();

    int m_fd;
    qsizetype m_maxMessageSize;
    MessageHandler m_onMessage;
    QSocketNotifier* m_notifier;
    QTimer* m_silence;
    QByteArray m_received;
    Stage m_stage = Stage::reading;
};
