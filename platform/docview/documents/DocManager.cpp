/*
 * Owns the document templates and carries out New and Open through them. The first template serves
 * both, so the order of the AddDocTemplate calls matters. Open asks for a name, makes the path
 * absolute and looks through the documents of all templates before it loads anything, so a file
 * already open is shown again rather than opened twice.
 */
#include "DocManager.h"

#include "AbsolutePath.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FrameWnd.h"
#include "FrameworkStrings.h"
#include "Resources.h"
#include "ApplicationContext.h"

#include <QFileDialog>
#include <QFileInfo>

// Defined here, where CDocTemplate is complete, because the list of unique_ptr must be able to
// delete its templates.
CDocManager::CDocManager() = default;

CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The list takes ownership: the template must come from new and be added only once.
    m_templates.emplace_back(pTemplate);
}

void CDocManager::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    if (m_templates.empty())
        return;
    QString fileName;
    if (DoPromptFileName(fileName, AFX_IDS_OPENFILE, TRUE, m_templates.front().get()))
        OpenDocumentFile(fileName);
}

BOOL CDocManager::DoPromptFileName(QString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    QString filterName;
    QString filterExtension;
    if (pTemplate) {
        pTemplate->GetDocString(filterName, CDocTemplate::filterName);
        pTemplate->GetDocString(filterExtension, CDocTemplate::filterExt);
    }
    // Qt reads the pattern from the parentheses, and "*.*" would miss names without a dot.
    const QString allFiles = AfxLoadString(AFX_IDS_ALLFILTER).replace(QStringLiteral("*.*"), QStringLiteral("*"));

    QFileDialog dialog(AfxGetDialogParent(), AfxLoadString(nIDSTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filterName.isEmpty() ? QStringList{allFiles} : QStringList{filterName, allFiles});
    // The template's extension carries its dot and Qt wants none: ".abc" becomes "abc".
    dialog.setDefaultSuffix(filterExtension.mid(1));
    if (!fileName.isEmpty()) {
        const QFileInfo proposed(fileName);
        // A bare name, such as one made from a title, says nothing about a folder, so the dialog
        // keeps its own.
        if (proposed.isAbsolute())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    // A cancelled dialog leaves fileName as the caller passed it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FALSE;
    fileName = dialog.selectedFiles().front();
    return TRUE;
}

CDocument* CDocManager::FindOpenDocument(const QString& fullPath) const
{
    const QString canonical = QFileInfo(fullPath).canonicalFilePath();
    for (const auto& docTemplate : m_templates)
        for (CDocument* doc : docTemplate->GetDocuments()) {
            const QString& path = doc->GetPathName();
            if (path.isEmpty())
                continue;
            // Canonical paths match a file reached through a symbolic link or another spelling.
            // They are empty for a file that does not exist, and two missing files must not count
            // as the same, so then only equal path text matches.
            if (path == fullPath || (!canonical.isEmpty() && QFileInfo(path).canonicalFilePath() == canonical))
                return doc;
        }
    return nullptr;
}

CDocument* CDocManager::OpenDocumentFile(const QString& fileName)
{
    if (m_templates.empty())
        return nullptr;
    const QString fullPath = AfxAbsolutePath(fileName);
    if (CDocument* open = FindOpenDocument(fullPath)) {
        const std::vector<CFrameWnd*> frames = open->GetFrames();
        if (!frames.empty())
            frames.front()->ActivateFrame();
        return open;
    }
    // Held in a variable so that the bytes outlive the pointer passed on.
    const QByteArray path = fullPath.toUtf8();
    return m_templates.front()->OpenDocumentFile(path.constData());
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}
