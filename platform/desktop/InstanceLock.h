#pragma once

#include <QString>

// The lock that makes one program at a time the server of a service: flock on a file in the
// service's private folder, held from a successful TryAcquire until Release or the object goes.
// The program never removes the file, so that every program locks the same one; when someone
// else removes or replaces it, the lock is taken again at the path by the next TryAcquire.
class InstanceLock {
public:
    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on the file at the path unless another program holds it there; at once
    // true while this one holds it there already.
    bool TryAcquire();
    // Whether the lock is held on the file that lies at the path now.
    bool IsHeld() const;
    void Release();

private:
    QString m_path;
    int m_fd = -1;
};
