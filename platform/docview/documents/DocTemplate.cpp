/*
 * Creates documents and frames from the runtime classes it was given and keeps a list of its open
 * documents. The list does not own them: AddDocument and RemoveDocument keep it in step with each
 * document's pointer back to the template. A document leaves the list from its own destructor.
 */
#include "DocTemplate.h"

#include "CreateContext.h"
#include "Document.h"
#include "FrameWnd.h"
#include "Resources.h"
#include "WinApp.h"

#include <algorithm>

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents may outlive the template; with the pointer cleared, their destructors do not call
    // RemoveDocument on it.
    for (CDocument* doc : m_documents)
        doc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::GetDocString(QString& rString, DocStringIndex index) const
{
    rString = AfxLoadSubString(m_nIDResource, index);
    return !rString.isEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* doc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!frame)
        return nullptr;
    CWinApp* app = AfxGetApp();
    // A frame that fails to load has been destroyed and deleted on the way out.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, app ? app->m_pMainWnd : nullptr,
                          &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    m_documents.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    std::erase(m_documents, pDoc);
    pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments()
{
    // Each pass must shrink the list, or the loop would not end. OnCloseDocument does so by
    // deleting the document, whose destructor removes it here, and that needs m_bAutoDelete to be
    // set.
    while (!m_documents.empty())
        m_documents.back()->OnCloseDocument();
}
