#pragma once

#include "AfxTypes.h"

#include <QString>
#include <memory>

class QPrinter;

// One print job: how it was asked for, the printer and the pages.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();

    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    UINT m_nCurPage = 1;
    UINT m_nMaxPage = 0; // 0: no page count set, one page is printed
    // The printer, or the file, that the job prints on.
    QString m_strPrinterName;
    std::unique_ptr<QPrinter> m_pPrinter;
};
