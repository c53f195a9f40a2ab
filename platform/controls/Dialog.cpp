/*
 * Runs a modal dialog from its template: DoModal creates the window, lets DialogBuilder fill it,
 * calls OnInitDialog and then blocks in QDialog's loop. The OK, Cancel and close handlers leave
 * that loop through EndDialog, which stores the result that DoModal returns once the window is
 * destroyed.
 */
#include "Dialog.h"

#include "ApplicationContext.h"
#include "DialogBuilder.h"
#include "Resources.h"

#include <QDialog>

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

std::vector<MessageMapEntry> CDialog::MessageEntries()
{
    return {
        msg::command(IDOK, &CDialog::OnOK),
        msg::command(IDCANCEL, &CDialog::OnCancel),
        msg::close(&CDialog::OnClose),
    };
}

QWidget* CDialog::CreateWidget(const CREATESTRUCT& cs)
{
    return new QDialog(cs.pParent ? cs.pParent->m_hWnd->window() : AfxGetDialogParent());
}

int CDialog::DoModal()
{
    const DialogResource* resource = AfxFindDialog(m_nIDTemplate);
    if (!resource)
        return -1;
    if (!Create(resource->caption, resource->style, CRect{}, m_pParentWnd, 0))
        return -1;

    DialogBuilder builder(*resource);
    auto* dialog = static_cast<QDialog*>(m_hWnd);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    builder.CreateControls(dialog, this);
    dialog->setFixedSize(builder.ToPixels(resource->cx, resource->cy));
    // Reset for each run, so that a cancel which bypasses EndDialog does not return the result of
    // an earlier run.
    m_nModalResult = IDCANCEL;
    OnInitDialog();
    // Escape and the window manager's close end the dialog through QDialog as a cancel.
    dialog->exec();
    const int result = m_nModalResult;
    DestroyWindow();
    return result;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    // done() makes exec() in DoModal return; without a window only the result is stored.
    if (auto* dialog = static_cast<QDialog*>(m_hWnd))
        dialog->done(nResult);
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    OnCancel();
}
