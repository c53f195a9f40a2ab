#pragma once

#include <QString>
#include <string>

// What the test's own process writes to stderr while it lives, kept in a file of the test's
// folder: gtest's own capture takes a file in /tmp whatever TMPDIR says.
class StderrCapture {
public:
    explicit StderrCapture(const QString& file);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Sends stderr back where it went before and returns what was written meanwhile; the file goes.
    std::string Stop();

private:
    QString m_file;
    int m_saved = -1;
};
