/*
 * Builds a modal-style picker from a list of titles, with the label, list and buttons stacked in
 * one layout. The list itself holds the selection, which the caller reads back as a row number
 * once the dialog has closed.
 */
#include "WindowListDialog.h"

#include "FrameworkStrings.h"
#include "Resources.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

WindowListDialog::WindowListDialog(const QStringList& windowTitles, int active, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setWindowTitle(AfxLoadString(AFX_IDS_SELECT_WINDOW));
    auto* label = new QLabel(AfxLoadString(AFX_IDS_WINDOW_LIST), this);
    label->setBuddy(m_list);
    m_list->addItems(windowTitles);
    m_list->setCurrentRow(active);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    m_list->setFocus();
}

int WindowListDialog::Chosen() const
{
    // Rows match the indexes of the titles passed in, as the list is not sorted. Cancel leaves the
    // current row set, so the dialog's result has to be checked first.
    return m_list->currentRow();
}
