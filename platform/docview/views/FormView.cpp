#include "FormView.h"

#include "AfxRes.h"
#include "DataExchange.h"
#include "DialogBuilder.h"
#include "FormKeyboardMenu.h"
#include "FormScrollArea.h"
#include "FrameworkStrings.h"
#include "NotSupportedException.h"
#include "Resources.h"
#include "ScrollNotifier.h"
#include "WinApp.h"

#include <QScrollBar>

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

std::vector<MessageMapEntry> CFormView::MessageEntries()
{
    return {
        msg::create(&CFormView::OnCreate),
        msg::hScroll(&CFormView::OnHScroll),
    };
}

QWidget* CFormView::CreateWidget(const CREATESTRUCT& cs)
{
    auto* area = new FormScrollArea(cs.pParent ? cs.pParent->ClientWidget() : nullptr);
    area->setFrameShape(QFrame::NoFrame);
    // The pane takes no focus of its own: a click on it makes it the active view, which gives the
    // focus to one of its controls (FocusTarget), and Tab moves through the controls only.
    area->setFocusPolicy(Qt::NoFocus);
    // The whole pane has the form's face colour, also where the pane is larger than the form.
    area->viewport()->setBackgroundRole(QPalette::Window);
    area->horizontalScrollBar()->setAccessibleName(AfxLoadString(AFX_IDS_HSCROLL));
    area->verticalScrollBar()->setAccessibleName(AfxLoadString(AFX_IDS_VSCROLL));
    m_pForm = new QWidget;
    area->setWidget(m_pForm);
    new FormKeyboardMenu(m_pForm);
    return area;
}

QWidget* CFormView::ClientWidget() const
{
    return m_pForm;
}

QWidget* CFormView::FocusTarget() const
{
    return static_cast<FormScrollArea*>(m_hWnd)->FocusTarget();
}

int CFormView::OnCreate(LPCREATESTRUCT lpcs)
{
    const DialogResource* resource = AfxFindDialog(m_nIDTemplate);
    if (!resource || CView::OnCreate(lpcs) == -1)
        return -1;
    // The controls are made once the window exists, so that their notifications have a target.
    const DialogBuilder builder(*resource);
    m_pForm->setFixedSize(builder.ToPixels(resource->cx, resource->cy));
    builder.CreateControls(m_pForm, this);
    new ScrollNotifier(static_cast<FormScrollArea*>(m_hWnd)->horizontalScrollBar(), this, true);
    return 0;
}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CNotSupportedException&) {
        AfxMessageBox(AfxLoadString(AFX_IDP_NOT_SUPPORTED));
        return FALSE;
    }
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

void CFormView::DoDataExchange(CDataExchange*) {}

void CFormView::OnDraw(CDC*) {}

void CFormView::OnHScroll(UINT, UINT, CWnd*) {}
