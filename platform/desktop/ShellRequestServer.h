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
// the same user. A request that has arrived whole is carried out whether or not its client stays
// to hear the answer. A connection that falls silent before its message is whole is dropped, and
// so is one that has not sent it in time; beyond a number of connections at once a new one is
// closed without an answer (the client tries again). The serving program watches the folder: a
// socket or lock file that someone removes or replaces is made or taken again.
class ShellRequestServer : public QObject {
public:
    // Takes a request to carry it out later and says true, or refuses it; the answer follows.
    using Taker = std::function<bool(const QString& request)>;

    enum class State { notListening, listening, anotherServes, cannotServe };
    enum class Delivery { taken, refused, unanswered, servedHere };

    // `take` is offered each request that arrives whole, in the topic, as UTF-8.
    ShellRequestServer(const QString& service, const QString& topic, Taker take);
    ~ShellRequestServer() override;

    // Takes the service's lock and listens; anotherServes when another program holds the lock or
    // still serves at the socket, cannotServe without a usable folder or socket.
    State Listen();
    State CurrentState() const { return m_state; }
    bool IsListening() const { return m_state == State::listening; }
    // Why there is no usable folder or socket, once the state is cannotServe.
    QString Problem() const { return m_problem; }
    // Whether another program serves now, found as Listen finds it but without taking the lock;
    // false as well when there is no private folder.
    bool AnotherProgramServes();

    // Hands a request to the program that serves, waiting while it starts or is busy; when that
    // program ends first, this one takes the lock and listens instead (servedHere): the caller
    // then carries the request out itself. Refused and unanswered are said on stderr.
    Delivery HandOver(const QString& request);

    // The socket of a service and topic, in the service's private folder.
    static QString SocketPath(const QString& service, const QString& topic);

private:
    QByteArray SocketFile() const;
    QString LockPath() const;
    // Makes the socket at its path; 0, or the errno of the failure.
    int ListenOnSocket();
    QString SocketProblem(int error) const;
    void CloseSocket();
    // Whether the socket at the path is the one this server listens on.
    bool OwnsSocketFile() const;
    void OnIncoming();
    // accept() failed with errno `error`: true to accept again at once, false to wait for the
    // next wake-up (after a pause, or on a socket made again).
    bool OnAcceptFailure(int error);
    void Relisten(const QString& reason);
    void OnMessage(ShellRequestConnection& connection, const QByteArray& topic, const QByteArray& raw);
    // Says a refusal for want of descriptors once per spell of them.
    void NoteOutOfDescriptors();

    // Told by the kernel of every name made, removed or renamed in the folder, and of the
    // folder's own removal.
    void WatchFolder();
    void OnFolderChanged();
    // Puts back what was taken from the folder: the folder, the lock, the socket.
    void Restore();
    // Ends serving: the socket, the watch and the lock go.
    void StopListening();
    // Says why the requests cannot be answered, once, and stops serving.
    void GiveUp(const QString& problem);

    QString m_service;
    QString m_topic;
    Taker m_take;
    State m_state = State::notListening;
    QString m_problem;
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
    int m_inotifyFd = -1;
    int m_folderWatch = -1;
    QSocketNotifier* m_folderNotifier = nullptr;
};
