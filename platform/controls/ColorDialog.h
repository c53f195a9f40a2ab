#pragma once

#include "AfxTypes.h"

class CWnd;

// What a colour choice starts from and ends with.
struct CHOOSECOLOR {
    COLORREF rgbResult = 0;
};

// The colour chooser: Qt's own colour dialog (never the desktop's), modal over the application's
// main window. Its sixteen custom colours are shared by every colour dialog of the run.
class CColorDialog {
public:
    // The dialog opens on the initial colour, black included. It has no options: dwFlags changes
    // nothing.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // IDOK when the user confirmed a colour, which is then in m_cc.rgbResult; IDCANCEL otherwise.
    int DoModal();

    // Sets all sixteen custom colours to white; the start-up does it, so that every run starts
    // with white whatever Qt kept from an earlier one.
    static void ResetCustomColors();

    CHOOSECOLOR m_cc;

private:
    CWnd* m_pParentWnd;
};
