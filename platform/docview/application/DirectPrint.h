#pragma once

#include <QString>

class CCommandLineInfo;
class CDocument;
class CWinApp;

// Printing a file without a dialog, on the default printer or the one that a print-to command
// names, for a print run and for the desktop's print requests.
class DirectPrint {
public:
    explicit DirectPrint(CWinApp& app);

    // Opens the file and sends the main window the direct-print command, info standing as the
    // application's command line meanwhile; the document, null when the file did not open.
    CDocument* PrintFile(const QString& path, CCommandLineInfo& info);
    // A print job failed.
    void NoteFailure() { m_failed = true; }
    // Whether a print job failed since the last direct print began.
    bool Failed() const { return m_failed; }

private:
    CWinApp& m_app;
    bool m_failed = false;
};
