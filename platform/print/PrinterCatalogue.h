#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <vector>

// The print queues as Print Setup offers them, read from the spooler in one go (through
// SpoolerCall, as Qt asks the spooler for each queue): each one's paper sizes with its default,
// and the default queue. A queue that lists no paper, one without a driver (raw), offers the
// sizes that Qt knows, the locale's paper first and as its default.
struct PrinterCatalogue {
    struct Printer {
        QString name;
        QList<QPageSize> paperSizes;
        QPageSize defaultPaper;
    };

    std::vector<Printer> printers;
    QString defaultPrinter;

    // Asks the spooler: call it through SpoolerCall.
    static PrinterCatalogue Read();
    // The queue of that name; null when there is none.
    const Printer* Find(const QString& name) const;
};
