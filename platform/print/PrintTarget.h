#pragma once

#include <QDir>
#include <QString>

// The printer, driver and port that a print-to names. A port that is an absolute path is a file
// that the print goes into, as PDF, instead of a queue.
struct PrintTarget {
    QString printer;
    QString driver;
    QString port;

    bool PrintsIntoFile() const { return QDir::isAbsolutePath(port); }

    bool operator==(const PrintTarget&) const = default;
};
