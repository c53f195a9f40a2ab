#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// The conversation through which the desktop shell hands requests to a running program: a
// local socket named after the service and the topic, in a folder that only the user can
// enter. A client sends the topic and the request, each ended by a NUL byte; the server answers
// "1\n" when it takes the request and "0\n" when it refuses it, then carries it out. Only
// clients of the same user are heard.
class ShellRequestServer : public QObject {
public:
    using Handler = std::function<void(const QString& request)>;
    using Validator = std::function<bool(const QString& request)>;

    ShellRequestServer(const QString& service, const QString& topic, Validator accepts, Handler carryOut);
    ~ShellRequestServer() override;

    // Starts listening unless another live program answers; FALSE when it does or when the
    // socket's folder cannot be made safe.
    bool Listen();
    bool IsListening() const;

    // The socket of a service and topic: $XDG_RUNTIME_DIR/<service>/<service>.<topic>, or the
    // same under /tmp/<service>-<uid> without a runtime folder.
    static QString SocketPath(const QString& service, const QString& topic);
    // Hands a request to a running server: true when it took it, false when it refused it,
    // null when no server answered.
    static std::optional<bool> Send(const QString& service, const QString& topic, const QString& request,
                                    int timeoutMs = 5000);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString m_service;
    QString m_topic;
    Validator m_accepts;
    Handler m_carryOut;
    QLocalServer* m_server;
};
