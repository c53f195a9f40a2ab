#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>

class QPrinter;

// The printer and page that Print Setup chose for the run; what is unset is the printer's own.
struct PrinterSettings {
    QString printerName; // empty: the default printer
    std::optional<QPageSize> pageSize;
    std::optional<QPageLayout::Orientation> orientation;

    void ApplyTo(QPrinter& printer) const;
};
