#pragma once

#include "AfxTypes.h"

class CWnd;

// The context of one data exchange between a window's members and its controls: toward the
// controls (load) or from them (save).
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control with identifier nIDC; raises CNotSupportedException when there is none.
    HWND PrepareCtrl(int nIDC) const;

    const BOOL m_bSaveAndValidate;
    CWnd* const m_pDlgWnd;
};

// Attaches rControl to control nIDC on the first exchange; an attached wrapper stays as it is.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A check box's state, 0 clear, 1 ticked, 2 indeterminate; a value outside 0..2 loads as 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The radio group that begins at nIDC and runs up to the next control with WS_GROUP: its radio
// buttons are numbered from 0; value is the checked one's number, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
