/*
 * Offers the queues of a catalogue that was read beforehand, with a paper box that follows the
 * printer box. Rows stand in the order of the catalogue's lists, so a row's index is also the
 * index of its printer or paper size. A change of printer refills the paper box from what
 * Settings() reads back, and the caller gets the result from the same method.
 */
#include "PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

PrintSetupDialog::PrintSetupDialog(const PrinterSettings& settings, PrinterCatalogue catalogue, QWidget* parent)
    : QDialog(parent), m_catalogue(std::move(catalogue)), m_printer(new QComboBox), m_paper(new QComboBox),
      m_landscape(new QRadioButton(QStringLiteral("L&andscape")))
{
    setWindowTitle(QStringLiteral("Print Setup"));
    m_printer->setObjectName(QStringLiteral("printer"));
    m_paper->setObjectName(QStringLiteral("paper"));
    for (const PrinterCatalogue::Printer& printer : m_catalogue.printers)
        m_printer->addItem(printer.name);
    const QString printer = settings.printerName.isEmpty() ? m_catalogue.defaultPrinter : settings.printerName;
    // findText() gives -1 for a queue that is no longer in the catalogue; the first printer is
    // then chosen.
    m_printer->setCurrentIndex(std::max(0, m_printer->findText(printer)));
    // Filled directly, since the signal is connected only below: the first fill takes the stored
    // size, not one read from a box that is still empty.
    ListPaperSizes(settings.pageSize);
    // By now the printer box names the new printer while the paper box still lists the old one's
    // sizes. Settings() looks the old key up among the new sizes, so a shared paper stays selected
    // and another gives way to the new printer's default.
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { ListPaperSizes(Settings().pageSize); });

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
    auto* orientationLayout = new QVBoxLayout(orientation);
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"));
    // The layout makes both buttons children of the group box, which makes them exclusive:
    // m_landscape alone then tells the orientation.
    orientationLayout->addWidget(portrait);
    orientationLayout->addWidget(m_landscape);
    (settings.orientation == QPageLayout::Landscape ? m_landscape : portrait)->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Printer:"), m_printer);
    form->addRow(QStringLiteral("Paper si&ze:"), m_paper);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(buttons);
}

const PrinterCatalogue::Printer& PrintSetupDialog::ChosenPrinter() const
{
    // A box without a selection has index -1 and counts as row 0; at() throws if the catalogue is
    // empty.
    return m_catalogue.printers.at(size_t(std::max(0, m_printer->currentIndex())));
}

void PrintSetupDialog::ListPaperSizes(const std::optional<QPageSize>& selected)
{
    const PrinterCatalogue::Printer& printer = ChosenPrinter();
    const QPageSize wanted = selected.value_or(printer.defaultPaper);
    m_paper->clear();
    for (const QPageSize& size : printer.paperSizes)
        m_paper->addItem(size.name(), size.key());
    // The paper of that name, else the first of its size (A4 before A4 Small).
    int index = m_paper->findData(wanted.key());
    for (int i = 0; index < 0 && i < printer.paperSizes.size(); ++i)
        if (printer.paperSizes[i].isEquivalentTo(wanted))
            index = i;
    m_paper->setCurrentIndex(std::max(index, 0));
}

PrinterSettings PrintSetupDialog::Settings() const
{
    PrinterSettings settings;
    settings.printerName = m_printer->currentText();
    // The size stays unset when the chosen printer has no paper with the selected key.
    for (const QPageSize& size : ChosenPrinter().paperSizes)
        if (size.key() == m_paper->currentData().toString())
            settings.pageSize = size;
    settings.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return settings;
}
