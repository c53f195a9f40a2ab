#pragma once

#include "Wnd.h"

// A modal dialog laid out from a dialog template.
class CDialog : public FrameworkClass<CDialog, CWnd, "CDialog"> {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    static std::vector<MessageMapEntry> MessageEntries();

    // Shows the dialog over its owner, which takes no input meanwhile; returns how it ended
    // (IDOK, IDCANCEL), or -1 when it could not be shown.
    virtual int DoModal();
    void EndDialog(int nResult);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void OnClose();

    QWidget* CreateWidget(const CREATESTRUCT& cs) override;

    const UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    int m_nModalResult = IDCANCEL;
};
