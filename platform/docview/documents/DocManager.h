#pragma once

#include "AfxTypes.h"

#include <QString>
#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;

// The application's document templates and the documents opened through them.
class CDocManager {
public:
    CDocManager();
    ~CDocManager();

    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const { return m_templates; }

    void OnFileNew();
    void OnFileOpen();
    // The Open (bOpenFileDialog) or Save As dialog with the template's file type and all files,
    // starting from fileName; TRUE with the chosen path in fileName.
    BOOL DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    // Opens a file as a document, or brings the window of the document that has it to the front.
    CDocument* OpenDocumentFile(const QString& fileName);
    // The open document of a file, if any.
    CDocument* FindOpenDocument(const QString& fullPath) const;
    void CloseAllDocuments();

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
