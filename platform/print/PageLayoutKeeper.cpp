#include "PageLayoutKeeper.h"

#include <QChildEvent>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The paper list of Qt's page setup, in the page properties of its print dialog and in its page
// setup dialog.
constexpr const char* kPaperListName = "pageSizeCombo";

} // namespace

PageLayoutKeeper::PageLayoutKeeper(QPrinter& printer, QWidget* window) : m_printer(printer), m_layout(printer.pageLayout())
{
    Watch(window);
}

void PageLayoutKeeper::Watch(QObject* object)
{
    object->installEventFilter(this);
}

bool PageLayoutKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog opened in a watched window is polished, complete, just before it first shows.
    if (event->type() == QEvent::ChildPolished) {
        if (auto* dialog = qobject_cast<QDialog*>(static_cast<QChildEvent*>(event)->child()))
            Watch(dialog);
    } else if (event->type() == QEvent::Show) {
        if (auto* printDialog = qobject_cast<QPrintDialog*>(watched))
            OnPrintDialogShown(printDialog);
        else if (auto* dialog = qobject_cast<QDialog*>(watched))
            ShowPrintersPaper(dialog);
    }
    return false;
}

void PageLayoutKeeper::OnPrintDialogShown(QDialog* printDialog)
{
    m_layout = m_printer.pageLayout();
    // Runs after the dialog has set up the printer, before its exec returns.
    connect(printDialog, &QDialog::accepted, this, [this] {
        if (m_confirmed)
            return;
        m_printer.setPageSize(m_layout.pageSize());
        m_printer.setPageOrientation(m_layout.orientation());
    }, Qt::SingleShotConnection);
}

void PageLayoutKeeper::ShowPrintersPaper(QDialog* pageSetup)
{
    auto* paper = pageSetup->findChild<QComboBox*>(QLatin1String(kPaperListName));
    if (!paper || pageSetup == m_confirmed)
        return;
    if (const int index = paper->findData(QVariant::fromValue(m_printer.pageLayout().pageSize())); index >= 0)
        paper->setCurrentIndex(index);
    connect(pageSetup, &QDialog::accepted, this, [this, pageSetup] { m_confirmed = pageSetup; },
            Qt::SingleShotConnection);
}
