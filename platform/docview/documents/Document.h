#pragma once

#include "AfxRes.h"
#include "CmdTarget.h"
#include "FrameworkClass.h"

#include <QString>
#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

// A document: what its views show, with its title and file path. The framework deletes it when
// its last view goes.
class CDocument : public FrameworkClass<CDocument, CCmdTarget, "CDocument"> {
public:
    static std::vector<MessageMapEntry> MessageEntries();

    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Takes the path and, as its title, the file's name as the desktop shows it; the file joins
    // the recent-file list.
    virtual void SetPathName(const QString& pathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // The frames of the views, each once, in the order of the views.
    std::vector<CFrameWnd*> GetFrames() const;
    bool IsLastFrame(CFrameWnd* pFrame) const;
    // Numbers the document's windows when it has more than one and updates their titles.
    void UpdateFrameCounts();

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the document to the file. A file that exists keeps its bytes unless the document
    // has content of its own to write, so a document without content never empties a file.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Saves to pathName, or to a name from the Save As dialog when it is empty; with bReplace the
    // document takes the new path and title. A failed save leaves both as they were.
    virtual BOOL DoSave(const QString& pathName, BOOL bReplace = TRUE);
    // Save: as Save As when the document has no file, or its file is missing or read-only.
    virtual BOOL DoFileSave();
    // Closes every window of the document and deletes it.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual void Serialize(CArchive& ar);

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bAutoDelete = TRUE;

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

private:
    QString m_strTitle;
    QString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
};
