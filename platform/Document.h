#pragma once

#include "AfxRes.h"
#include "CmdTarget.h"

#include <QString>
#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

// A document: what its views show, with its title and file path. The framework deletes it when
// its last view goes.
class CDocument : public CCmdTarget {
public:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();
    static const CRuntimeClass* GetThisClass();
    const CRuntimeClass* GetRuntimeClass() const override;

    ~CDocument() override;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Takes the path and, as its title, the file's name as the desktop shows it.
    virtual void SetPathName(const QString& pathName);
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

private:
    QString m_strTitle;
    QString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
};
