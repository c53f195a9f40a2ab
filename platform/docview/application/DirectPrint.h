#pragma once

#include <QString>

class CDocument;
class CWinApp;
class PrintRequest;

// Printing a file without a dialog, on the run's printer or on what a print-to names, for a print
// run and for the desktop's print requests.
class DirectPrint {
public:
    explicit DirectPrint(CWinApp& app);

    // Opens the file and routes the direct-print command with the request from the main window;
    // what came of it is in the request. The document, null when the file did not open.
    CDocument* PrintFile(const QString& path, PrintRequest& request);

private:
    CWinApp& m_app;
};
