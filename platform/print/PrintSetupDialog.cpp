#include "PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

PrintSetupDialog::PrintSetupDialog(const PrinterSettings& settings, QWidget* parent)
    : QDialog(parent), m_printer(new QComboBox), m_paper(new QComboBox),
      m_landscape(new QRadioButton(QStringLiteral("L&andscape")))
{
    setWindowTitle(QStringLiteral("Print Setup"));
    m_printer->setObjectName(QStringLiteral("printer"));
    m_paper->setObjectName(QStringLiteral("paper"));
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    const QString printer = settings.printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : settings.printerName;
    m_printer->setCurrentIndex(std::max(0, m_printer->findText(printer)));
    ListPaperSizes(settings.pageSize);
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { ListPaperSizes(Settings().pageSize); });

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
    auto* orientationLayout = new QVBoxLayout(orientation);
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"));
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

void PrintSetupDialog::ListPaperSizes(const std::optional<QPageSize>& selected)
{
    const QPrinterInfo printer = QPrinterInfo::printerInfo(m_printer->currentText());
    const QPageSize wanted = selected.value_or(printer.defaultPageSize());
    m_paper->clear();
    for (const QPageSize& size : printer.supportedPageSizes()) {
        m_paper->addItem(size.name(), size.key());
        if (size.isEquivalentTo(wanted))
            m_paper->setCurrentIndex(m_paper->count() - 1);
    }
}

PrinterSettings PrintSetupDialog::Settings() const
{
    PrinterSettings settings;
    settings.printerName = m_printer->currentText();
    const QPrinterInfo printer = QPrinterInfo::printerInfo(settings.printerName);
    for (const QPageSize& size : printer.supportedPageSizes())
        if (size.key() == m_paper->currentData().toString())
            settings.pageSize = size;
    settings.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return settings;
}
