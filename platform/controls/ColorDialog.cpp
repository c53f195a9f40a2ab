#include "ColorDialog.h"

#include "ApplicationContext.h"
#include "Wnd.h"

#include <QColorDialog>

CColorDialog::CColorDialog(COLORREF clrInit, DWORD, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_cc.rgbResult = clrInit;
}

int CColorDialog::DoModal()
{
    QWidget* owner = m_pParentWnd ? m_pParentWnd->m_hWnd : AfxGetDialogParent();
    QColorDialog dialog(owner ? owner->window() : nullptr);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Every initial colour, black included, is the one the dialog opens on: Qt's would start on
    // white, which a plain OK would then choose.
    dialog.setCurrentColor(QColor(GetRValue(m_cc.rgbResult), GetGValue(m_cc.rgbResult), GetBValue(m_cc.rgbResult)));
    // Modal for the whole application: the main window takes no input until the dialog ends.
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return IDCANCEL;
    m_cc.rgbResult = RGB(BYTE(chosen.red()), BYTE(chosen.green()), BYTE(chosen.blue()));
    return IDOK;
}

void CColorDialog::ResetCustomColors()
{
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
}
