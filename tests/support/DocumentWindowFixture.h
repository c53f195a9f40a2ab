#pragma once

#include "support/AppFixture.h"

#include <QPoint>
#include <QWidget>
#include <functional>

class CChildFrame;
class CFormCommandView;
class QAbstractButton;

// A running application with document windows, driven through real input: mouse events enter
// through the top-level window, as the window system delivers them, and reach the widget under
// the pointer.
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
    // Starts the application and takes its first document window's panel and view.
    void StartWithPanelAndView();

    static void PressAt(QWidget* widget, QPoint point);
    static void ReleaseAt(QWidget* widget, QPoint point);
    static void MoveTo(QWidget* widget, QPoint point);
    static void ClickAt(QWidget* widget, QPoint point);
    // A click on a check box's or radio button's indicator.
    static void Click(QAbstractButton* button);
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
