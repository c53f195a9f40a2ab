#pragma once

#include "support/AppFixture.h"

#include <QWidget>
#include <functional>

class CChildFrame;
class CFormCommandView;

// A running application with document windows: their panels, the panels' controls and the views.
class DocumentWindowFixture : public AppFixture {
protected:
    CChildFrame* ChildFrameOf(CMDIChildWnd* frame = nullptr) const;
    CFormCommandView* PanelOf(CMDIChildWnd* frame = nullptr) const;
    // The panel's control with a dialog identifier.
    template <class T = QWidget>
    T* Control(CFormCommandView* panel, int id) const
    {
        return qobject_cast<T*>(FindControl(panel, id));
    }
    // A new document window on a new document, which becomes the active window.
    CMDIChildWnd* NewDocumentWindow();
    // The same, with the document windows then tiled so that the new one lies beside the others.
    CMDIChildWnd* NewTiledDocumentWindow();
    // Starts the application and takes its first document window's panel and view.
    void StartWithPanelAndView();

    // Runs an action and returns the first frame that the view draws after it; a null image when
    // the view draws none.
    static QImage FrameAfter(CRenderView* view, const std::function<void()>& action);
    // What the X server shows of a widget, native or not.
    static QImage GrabWidget(QWidget* widget);

    CFormCommandView* panel = nullptr;
    CRenderView* view = nullptr;

private:
    QWidget* FindControl(CFormCommandView* panel, int id) const;
};
