#pragma once

#include "View.h"

class CDataExchange;

// A view laid out from a dialog template: the form and its controls in a scroll area, which shows
// scroll bars when the pane is smaller than the form. The form's client area is the form itself,
// scrolled with it; it does not clip its controls, so its own painting reaches the area beneath
// them.
class CFormView : public FrameworkClass<CFormView, CView, "CFormView"> {
public:
    explicit CFormView(UINT nIDTemplate);

    static std::vector<MessageMapEntry> MessageEntries();

    QWidget* ClientWidget() const override;
    // A control of the form, as a dialog passes the focus on to one.
    QWidget* FocusTarget() const override;
    // Exchanges the members with the controls: toward the controls (FALSE) or from them (TRUE).
    // A control that cannot be exchanged is reported and gives FALSE.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Loads the controls from the members once, then the view's initial update.
    void OnInitialUpdate() override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    void OnDraw(CDC* pDC) override;

    QWidget* CreateWidget(const CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    // Messages of the trackbars and of the form's own scroll bar; Qt has already scrolled the form
    // when its own scroll bar moved, so nothing is left to do here.
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);

    const UINT m_nIDTemplate;

private:
    QWidget* m_pForm = nullptr;
};
