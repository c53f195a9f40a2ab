/*
 * Counts the times a file's name newly appears in its folder, as inotify reports them. The folder
 * is watched, not the file, because a watch on the file would stay with the old inode after a
 * replacement.
 */
#include "support/FileReplacements.h"

#include <QFile>
#include <QFileInfo>
#include <sys/inotify.h>
#include <unistd.h>

FileReplacements::FileReplacements(const QString& path)
    : m_name(QFileInfo(path).fileName()), m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_CREATE | IN_MOVED_TO);
}

FileReplacements::~FileReplacements()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileReplacements::Count()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t got = 0;
    // The descriptor is non-blocking, so the read fails once the queue is empty and ends the loop.
    while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && QFile::decodeName(event->name) == m_name)
                ++m_count;
            // Records vary in length: the header, then `len` bytes of padded name.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return m_count;
}
