#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

class InstanceLock;
class QByteArray;
class ShellRequestConnection;
class QSocketNotifier;
class QTimer;

// The conversation through which the desktop shell hands requests to a running program: a
// local socket named after the service and the topic, in the service's private folder. The
// program that holds the service's lock serves; there is one at most. A client sends the topic
// and the request, each ended by a NUL byte, 64 KiB at most; the server answers "1\n" when it
// takes the request and "0\n" when it refuses it, before it acts on it. Both sides hear only
// the same user. A connection that has not sent its whole message in time is dropped, and beyond
// a number of connections at once a new one is closed without an answer (the client tries again).
class ShellRequestServer : public QObject {
public:
    // Takes a request to carry it out later and says true, or refuses it; the answer follows.
    using Taker = std::function<bool(const QString& request)>;

    enum class State { notListening, listening, anotherServes, noFolder };
    enum class Delivery { taken, refused, unanswered, servedHere };

    // `take` is offered each request that arrives whole, in the topic, as UTF-8.
    ShellRequestServer(const QString& service, const QString& topic, Taker take);
    ~ShellRequestServer() override;

    // Takes the service's lock and listens; anotherServes when another program holds the lock.
    State Listen();
    State CurrentState() const { return m_state; }
    bool IsListening() const { return m_state == State::listening; }
    // Whether another program holds the service's lock now, found as Listen finds it but without
    // taking the lock; false as well when there is no private folder.
    bool AnotherProgramServes();
    // Why there is no private folder, once Listen found none.
    QString FolderProblem() const { return m_folderProblem; }

    // Hands a request to the program that serves, waiting while it starts or is busy; when that
    // program ends first, this one takes the lock and listens instead (servedHere): the caller
    // then carries the request out itself. Refused and unanswered are said on stderr.
    Delivery HandOver(const QString& request);

    // The socket of a service and topic, in the service's private folder.
    static QString SocketPath(const QString& service, const QString& topic);

private:
    QString LockPath(const QString& folder) const;
    bool ListenOnSocket();
    void CloseSocket();
    void OnIncoming();
    // accept() failed with errno `error`: true to accept again at once, false to wait for the
    // next wake-up (after a pause, or on a socket made again).
    bool OnAcceptFailure(int error);
    void Relisten(const char* reason);
    void OnMessage(ShellRequestConnection& connection, const QByteArray& topic, const QByteArray& raw);
    // Says a refusal for want of descriptors once per spell of them.
    void NoteOutOfDescriptors();

    QString m_service;
    QString m_topic;
    Taker m_take;
    State m_state = State::notListening;
    QString m_folderProblem;
    std::unique_ptr<InstanceLock> m_lock;
    int m_listenFd = -1;
    // The socket file this server made, by device and inode: the only one it removes.
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    // Kept free so that a connection can still be taken, and closed, when descriptors run out.
    int m_spareFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_retry = nullptr;
    int m_connections = 0;
    bool m_saidOutOfDescriptors = false;
};
