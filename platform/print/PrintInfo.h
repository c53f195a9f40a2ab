#pragma once

#include "AfxTypes.h"
#include "PrintTarget.h"

#include <QString>
#include <memory>
#include <optional>

class QPrinter;

// One print job: how it was asked for, the printer and the pages.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();

    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    // What a direct print-to names; nothing when the job prints on the run's printer.
    std::optional<PrintTarget> m_printTo;
    UINT m_nCurPage = 1;
    UINT m_nMaxPage = 0; // 0: no page count set, one page is printed
    // The printer, or the file, that the job prints on.
    QString m_strPrinterName;
    // Made as the job is prepared, on the thread of a spooler call, which may keep it for as long
    // as the call runs.
    std::shared_ptr<QPrinter> m_pPrinter;
};
