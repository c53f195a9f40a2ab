/*
 * Points the stderr descriptor at a file and later back again, so that output written past the C
 * library is caught too.
 */
#include "support/StderrCapture.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

StderrCapture::StderrCapture(const QString& file) : m_file(file)
{
    // Text buffered earlier still belongs to the old target.
    std::fflush(stderr);
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // m_saved stays -1, so Stop returns an empty string and leaves stderr alone.
    if (fd < 0)
        return;
    m_saved = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
}

StderrCapture::~StderrCapture()
{
    Stop();
}

std::string StderrCapture::Stop()
{
    if (m_saved < 0)
        return {};
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    // Makes a second Stop, such as the destructor's, do nothing.
    m_saved = -1;
    QFile file(m_file);
    const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.remove();
    return written.toStdString();
}
