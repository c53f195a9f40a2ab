#pragma once

#include "platform/controls/Dialog.h"

// The About box: the application icon, the program's name and version, and OK.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
