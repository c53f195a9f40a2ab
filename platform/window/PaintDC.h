#pragma once

#include "DC.h"

class CWnd;

// Brackets one paint of a window: constructed in the paint handler, it ends the paint when it
// goes out of scope. Qt validates the painted region when the paint event returns.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};
