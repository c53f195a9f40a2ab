#pragma once

#include <QString>

// The printer, driver and port that a print-to names. A port that is an absolute path is a file
// that the print goes into, as PDF, instead of a queue; one that starts with ":" is none, though
// Qt takes it for a resource's path.
struct PrintTarget {
    QString printer;
    QString driver;
    QString port;

    bool PrintsIntoFile() const { return port.startsWith(QLatin1Char('/')); }
    // A print-to names all three; one that lacks any of them is not carried out.
    bool IsComplete() const { return !printer.isEmpty() && !driver.isEmpty() && !port.isEmpty(); }

    bool operator==(const PrintTarget&) const = default;
};
