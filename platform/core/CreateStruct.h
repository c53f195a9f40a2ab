#pragma once

#include "AfxTypes.h"

class CWnd;

// The parameters of a window's creation; PreCreateWindow may change them, WM_CREATE receives them.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    CWnd* pParent = nullptr;
    DWORD style = 0;
    LPCTSTR lpszName = "";
    UINT id = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;
