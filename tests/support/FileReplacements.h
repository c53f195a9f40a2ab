#pragma once

#include <QString>

// Counts the times that a file is replaced whole, by any process: a complete new version linked
// or renamed into its place, as an atomic write does (or the file created anew). The folder must
// exist; the file need not.
class FileReplacements {
public:
    explicit FileReplacements(const QString& path);
    ~FileReplacements();
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    bool IsWatching() const { return m_watch >= 0; }
    // The replacements so far.
    int Count();

private:
    QString m_name;
    int m_fd;
    int m_watch = -1;
    int m_count = 0;
};
