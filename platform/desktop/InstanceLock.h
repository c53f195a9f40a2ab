#pragma once

#include <QString>

// The lock that makes one program at a time the server of a service: flock on a file in the
// service's private folder, held from a successful TryAcquire until the object goes. The file is
// never removed, so that every program locks the same one.
class InstanceLock {
public:
    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock unless another program holds it.
    bool TryAcquire();

private:
    QString m_path;
    int m_fd = -1;
};
