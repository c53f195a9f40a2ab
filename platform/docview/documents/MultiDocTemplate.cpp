/*
 * Opens a document in a fixed order: document, frame, contents, then the first update of the
 * views. The frame comes before the contents, so a failed load has to take down the window as
 * well. Who deletes the document depends on how far the opening got.
 */
#include "MultiDocTemplate.h"

#include "Document.h"
#include "FrameWnd.h"
#include "FrameworkStrings.h"
#include "AfxRes.h"
#include "Resources.h"
#include "WinApp.h"

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    // A frame that fails half-way takes its views with it; the document is removed here.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // Otherwise the loss of the last view in a failing frame would delete the document, and the
    // delete below would do so again.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_CREATE_DOC));
        delete doc;
        return nullptr;
    }

    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // Deletion is on again here, so the document goes with the frame's last view and must
            // not be deleted as well.
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only on success, so a refused New leaves its number to the next one.
        ++m_nUntitledCount;
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Set only after loading, so a file that fails to open does not join the recent files.
        doc->SetPathName(QString::fromUtf8(lpszPathName));
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    QString name;
    if (!GetDocString(name, docName))
        name = AfxLoadString(AFX_IDS_UNTITLED);
    // With the name "Doc" and a count of 0 the title is "Doc1".
    pDocument->SetTitle(name + QString::number(m_nUntitledCount + 1));
}
