#pragma once

#include "PrinterCatalogue.h"
#include "PrinterSettings.h"

#include <QDialog>

class QComboBox;
class QRadioButton;

// Print Setup: the printer, its paper and the orientation for the prints of the run.
class PrintSetupDialog : public QDialog {
    Q_OBJECT

public:
    // Shows the settings, the default printer and its paper where they are unset; the catalogue
    // must hold at least one printer.
    PrintSetupDialog(const PrinterSettings& settings, PrinterCatalogue catalogue, QWidget* parent);

    PrinterSettings Settings() const;

private:
    // The paper sizes of the chosen printer, the given one selected where it has it.
    void ListPaperSizes(const std::optional<QPageSize>& selected);
    const PrinterCatalogue::Printer& ChosenPrinter() const;

    PrinterCatalogue m_catalogue;
    QComboBox* m_printer;
    QComboBox* m_paper;
    QRadioButton* m_landscape;
};
