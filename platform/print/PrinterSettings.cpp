/*
 * Carries the set values over to a QPrinter and leaves its own where they are unset.
 */
#include "PrinterSettings.h"

#include <QPrinter>

void PrinterSettings::ApplyTo(QPrinter& printer) const
{
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (pageSize)
        printer.setPageSize(*pageSize);
    if (orientation)
        printer.setPageOrientation(*orientation);
}
