/*
 * Holds the document templates and passes requests to create, open, find and close documents on to
 * them. New and Open work with the first template, while searching and closing go through the
 * whole list. Opening turns the name into an absolute path and looks for a document that already
 * shows that file before it loads anything. With no template registered, New and Open do nothing
 * and return null where a result is expected.
 */
#include "DocManager.h"

#include "DocTemplate.h"
#include "Document.h"
#include "FrameWnd.h"
#include "FrameworkStrings.h"
#include "Resources.h"
#include "WinApp.h"

#include <QFileDialog>
#include <QFileInfo>

CDocManager::CDocManager() = default;

CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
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
    CDocTemplate& docTemplate = *m_templates.front();
    QString filterName;
    QString filterExtension;
    docTemplate.GetDocString(filterName, CDocTemplate::filterName);
    docTemplate.GetDocString(filterExtension, CDocTemplate::filterExt);

    CWinApp* app = AfxGetApp();
    QFileDialog dialog(app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr, AfxLoadString(AFX_IDS_OPENFILE));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt matches *.* literally, which would hide names without a dot such as README, so the
    // pattern becomes a plain *.
    dialog.setNameFilters({filterName, AfxLoadString(AFX_IDS_ALLFILTER).replace(QStringLiteral("*.*"), QStringLiteral("*"))});
    dialog.setDefaultSuffix(filterExtension.mid(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenDocumentFile(dialog.selectedFiles().front());
}

CDocument* CDocManager::FindOpenDocument(const QString& fullPath) const
{
    // The canonical path resolves symbolic links, so two routes to one file match. It is empty for
    // a file that does not exist, and the check below keeps two missing files from counting as
    // equal.
    const QString canonical = QFileInfo(fullPath).canonicalFilePath();
    for (const auto& docTemplate : m_templates)
        for (CDocument* doc : docTemplate->GetDocuments()) {
            const QString& path = doc->GetPathName();
            if (path.isEmpty())
                continue;
            if (path == fullPath || (!canonical.isEmpty() && QFileInfo(path).canonicalFilePath() == canonical))
                return doc;
        }
    return nullptr;
}

CDocument* CDocManager::OpenDocumentFile(const QString& fileName)
{
    if (m_templates.empty())
        return nullptr;
    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    if (CDocument* open = FindOpenDocument(fullPath)) {
        const std::vector<CFrameWnd*> frames = open->GetFrames();
        if (!frames.empty())
            frames.front()->ActivateFrame();
        return open;
    }
    // The byte array is a named variable because constData points into it and must stay valid
    // during the call.
    const QByteArray path = fullPath.toUtf8();
    return m_templates.front()->OpenDocumentFile(path.constData());
}

void CDocManager::CloseAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}
