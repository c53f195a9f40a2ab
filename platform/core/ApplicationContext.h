#pragma once

#include "AfxTypes.h"

#include <QString>

class QWidget;

// What the framework's windows, controls and messages need of the application: the title that
// captions its messages and the main window that parents its dialogs. The application object
// registers itself here for its lifetime by deriving from this class.
class ApplicationContext {
public:
    ApplicationContext();
    virtual ~ApplicationContext();
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    virtual QString Title() const = 0;
    // The main window's widget; null while there is none.
    virtual QWidget* MainWindowWidget() const = 0;
    // Whether the run shows no window (a print run, or one that waits hidden for the desktop's
    // requests): nobody may be there to answer a message box.
    virtual bool ShowsNoWindow() const = 0;

    // The registered application; null when none exists.
    static const ApplicationContext* Current();
};

// The parent of the framework's dialogs: the main window, or none.
QWidget* AfxGetDialogParent();
// Shows a framework message with the application title as its caption, over the main window
// when that is shown; the text goes to stderr as well, and only there in a run that shows no
// window.
int AfxMessageBox(const QString& text, UINT nType = MB_OK | MB_ICONEXCLAMATION);
