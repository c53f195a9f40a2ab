/*
 * Ties a document to its views, their frames and its file. Frames are not stored but worked out
 * from the views each time. The save commands pass through DoSave, which settles the name, to
 * OnSaveDocument, which writes what Serialize produces; opening feeds Serialize from the file.
 * When the last view is removed the document closes itself, and closing destroys the frames first
 * and the document last. m_bAutoDelete turns that deletion off while a caller still needs the
 * object.
 */
#include "Document.h"

#include "AbsolutePath.h"
#include "Archive.h"
#include "DocTemplate.h"
#include "FileException.h"
#include "DocManager.h"
#include "FrameWnd.h"
#include "FrameworkStrings.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why an open file cannot be a document's file: none for a regular file; a folder is refused as
// access denied, a FIFO, device or socket as an invalid file.
CFileException::Cause FileKindCause(int fd, struct stat* status)
{
    // Asking the descriptor instead of the path describes the very file that was opened, even if
    // the path has been given to another since.
    if (::fstat(fd, status) != 0)
        return CFileException::CauseFromErrno(errno);
    if (S_ISDIR(status->st_mode))
        return CFileException::accessDenied;
    if (!S_ISREG(status->st_mode))
        return CFileException::invalidFile;
    return CFileException::none;
}

} // namespace

std::vector<MessageMapEntry> CDocument::MessageEntries()
{
    return {
        msg::command(ID_FILE_CLOSE, &CDocument::OnFileClose),
        msg::command(ID_FILE_SAVE, &CDocument::OnFileSave),
        msg::command(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs),
    };
}

CDocument::~CDocument()
{
    // The views are not owned and may outlive the document, so they must not keep a pointer to it.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const QString& pathName, BOOL bAddToMRU)
{
    m_strPathName = AfxAbsolutePath(pathName);
    SetTitle(QFileInfo(m_strPathName).fileName());
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    std::erase(m_views, pView);
    pView->m_pDocument = nullptr;
    // OnCloseDocument may delete this object, so nothing may touch a member after it.
    if (m_views.empty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

std::vector<CFrameWnd*> CDocument::GetFrames() const
{
    std::vector<CFrameWnd*> frames;
    // A view without a frame is skipped, and a frame with several views is listed once. Keeping
    // the order of the views keeps the window numbers in that order too.
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame(); frame && std::ranges::find(frames, frame) == frames.end())
            frames.push_back(frame);
    return frames;
}

bool CDocument::IsLastFrame(CFrameWnd* pFrame) const
{
    const std::vector<CFrameWnd*> frames = GetFrames();
    // Also true when the document has no frames at all.
    return std::ranges::all_of(frames, [pFrame](CFrameWnd* frame) { return frame == pFrame; });
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> shown;
    for (CFrameWnd* frame : GetFrames())
        if (frame->m_hWnd && !frame->m_hWnd->isHidden())
            shown.push_back(frame);
    // Two shown windows get 1 and 2, a single one gets 0. The numbers are all set before the
    // titles are refreshed below.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->m_nWindow = shown.size() > 1 ? int(i + 1) : 0;
    for (CFrameWnd* frame : GetFrames())
        frame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    // Without a path, the next Save asks for a name.
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    const QString path = QString::fromUtf8(lpszPathName);
    // Without O_NONBLOCK a FIFO would hold the program until a writer came along.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        CFileException(CFileException::CauseFromErrno(errno, path), path).ReportError();
        return FALSE;
    }
    struct stat status {};
    const CFileException::Cause cause = FileKindCause(fd, &status);
    if (cause != CFileException::none) {
        ::close(fd);
        CFileException(cause, path).ReportError();
        return FALSE;
    }

    // The refusals above come before this point, so a file that cannot be opened leaves the
    // present contents alone.
    DeleteContents();
    SetModifiedFlag(TRUE);
    // An empty file is not passed to Serialize; the document stays as DeleteContents left it.
    if (status.st_size > 0) {
        QFile file;
        // QFile is told not to close the descriptor, which is closed once after this block, when
        // the archive and the QFile are gone.
        file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        CArchive archive(&file, CArchive::load);
        Serialize(archive);
    }
    ::close(fd);
    // Cleared last, so that changes made while loading do not mark the document as modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    const QString path = QString::fromUtf8(lpszPathName);
    const QByteArray nativePath = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO without a reader fails at once instead of holding the program.
    constexpr int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // O_EXCL tells a new file from an existing one, which decides below whether a failed save may
    // remove it. An existing file is opened without O_TRUNC and keeps its bytes. This descriptor
    // only tests access and the kind of file; nothing is written through it.
    bool created = true;
    int fd = ::open(nativePath.constData(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(nativePath.constData(), flags);
    }
    if (fd < 0) {
        CFileException(CFileException::CauseFromErrno(errno, path), path).ReportError();
        return FALSE;
    }
    struct stat status {};
    CFileException::Cause cause = FileKindCause(fd, &status);

    QByteArray content;
    if (cause == CFileException::none) {
        // The document is written to memory first, so the file is not touched until the content is
        // complete.
        QBuffer buffer(&content);
        buffer.open(QIODevice::WriteOnly);
        CArchive archive(&buffer, CArchive::store);
        Serialize(archive);
    }
    if (::close(fd) != 0 && cause == CFileException::none)
        cause = CFileException::CauseFromErrno(errno);
    // With no content, a file just created stays empty and an older one stays as it was.
    if (cause == CFileException::none && !content.isEmpty()) {
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place only on commit. A failed open
        // or a short write skips the commit, and the old file survives.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
            cause = file.error() == QFileDevice::PermissionsError ? CFileException::accessDenied
                                                                  : CFileException::genericException;
    }
    if (cause != CFileException::none) {
        if (created)
            QFile::remove(path);
        CFileException(cause, path).ReportError();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::DoSave(const QString& pathName, BOOL bReplace)
{
    QString newName = pathName;
    if (newName.isEmpty()) {
        newName = m_strPathName;
        CDocTemplate* docTemplate = GetDocTemplate();
        if (newName.isEmpty()) {
            // The title up to the first character that cannot stand in a file name here.
            newName = m_strTitle;
            // "Plan 2/b" is cut at the space to "Plan"; with the extension ".abc" the dialog then
            // proposes "Plan.abc".
            const qsizetype cut = newName.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
            if (cut >= 0)
                newName.truncate(cut);
            QString extension;
            if (docTemplate && docTemplate->GetDocString(extension, CDocTemplate::filterExt))
                newName += extension;
        }
        CWinApp* app = AfxGetApp();
        // Without an application there is no dialog to ask, which counts as a cancelled save.
        if (!app || !app->DocManager()->DoPromptFileName(newName, AFX_IDS_SAVEFILE, FALSE, docTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName.toUtf8().constData()))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    const QFileInfo file(m_strPathName);
    // The empty name makes DoSave ask; it still proposes the present path if there is one.
    if (m_strPathName.isEmpty() || !file.exists() || !file.isWritable())
        return DoSave(QString());
    return DoSave(m_strPathName);
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(QString());
}

void CDocument::OnCloseDocument()
{
    // The frames take the views with them; the document must outlive them and go last.
    const BOOL autoDelete = m_bAutoDelete;
    // While this is FALSE, RemoveView does not call back here when the last view goes.
    m_bAutoDelete = FALSE;
    // GetFrames returns a list of its own, so views that leave during the loop do not disturb it.
    for (CFrameWnd* frame : GetFrames())
        frame->DestroyWindow();
    DeleteContents();
    // A document whose owner had turned deletion off survives, emptied and without windows.
    m_bAutoDelete = autoDelete;
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

void CDocument::OnFileClose()
{
    OnCloseDocument();
}
