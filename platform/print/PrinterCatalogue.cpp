#include "PrinterCatalogue.h"

#include <QPrinterInfo>
#include <QSizeF>
#include <cstdint>
#include <langinfo.h>

namespace {

// The paper of the locale's LC_PAPER (A4 in the C locale).
QPageSize LocalePaper()
{
    // glibc hands each of the two numbers over in the low 32 bits of the pointer, the rest unset.
    const auto millimetres = [](nl_item item) { return qreal(std::uint32_t(reinterpret_cast<std::uintptr_t>(nl_langinfo(item)))); };
    const QSizeF size(millimetres(_NL_PAPER_WIDTH), millimetres(_NL_PAPER_HEIGHT));
    return size.isEmpty() ? QPageSize(QPageSize::A4) : QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// Every size that Qt knows, the locale's paper first.
QList<QPageSize> KnownPaperSizes(const QPageSize& first)
{
    QList<QPageSize> sizes{first};
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
        if (const QPageSize size{QPageSize::PageSizeId(id)}; id != QPageSize::Custom && size.key() != first.key())
            sizes.append(size);
    return sizes;
}

} // namespace

PrinterCatalogue PrinterCatalogue::Read()
{
    PrinterCatalogue catalogue;
    catalogue.defaultPrinter = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        Printer printer{name, info.supportedPageSizes(), info.defaultPageSize()};
        if (printer.paperSizes.isEmpty()) {
            printer.defaultPaper = LocalePaper();
            printer.paperSizes = KnownPaperSizes(printer.defaultPaper);
        }
        catalogue.printers.push_back(printer);
    }
    return catalogue;
}

const PrinterCatalogue::Printer* PrinterCatalogue::Find(const QString& name) const
{
    for (const Printer& printer : printers)
        if (printer.name == name)
            return &printer;
    return nullptr;
}
