#pragma once

#include "DocTemplate.h"

// A document template whose documents each live in their own document windows. New documents
// are titled by the document name and a counter that rises with every successful New.
class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;

    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

private:
    int m_nUntitledCount = 0;
};
