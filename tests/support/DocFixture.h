#pragma once

#include "support/AppFixture.h"
#include "support/ProgramProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CDocument;
class QWidget;

// The application in the test's process, serving the shell under the program's own name, with
// a folder of files for the test and a way to answer the dialogs that a command opens.
class DocFixture : public AppFixture {
protected:
    void TearDown() override;
    // The start-up without a command line, answering the shell as the program "dravik".
    void StartDocApp();

    // Runs the action; every modal dialog that appears meanwhile goes to onModal, which must
    // close it. Returns the number of dialogs handled.
    static int WithDialogs(const std::function<void()>& action, const std::function<void(QWidget*)>& onModal);
    // Runs the action, closing each message box and keeping its text, icon and buttons.
    struct MessageSeen {
        QString caption;
        QString text;
        int icon = 0;
        int buttons = 0;
    };
    static std::vector<MessageSeen> MessagesOf(const std::function<void()>& action);

    // A file in the test's folder, written with the given content (nothing written when null).
    QString File(const QString& name, const std::optional<QByteArray>& content = QByteArray()) const;
    static QByteArray Read(const QString& path);

    std::vector<CDocument*> Documents() const;
    CDocument* ActiveDocument() const;
    // Whether the active document is the one of that file.
    bool IsActive(const QString& path) const;
    // Runs a command through the main window as a menu item would.
    void Command(UINT nID) const;

    // Sends a request over the shell socket without blocking this thread's event loop; the
    // answer, or null when the server closed without one.
    std::optional<QByteArray> SendRaw(const QByteArray& message) const;
    std::optional<bool> SendRequest(const QString& request, const QString& topic = QStringLiteral("system")) const;
    QString SocketPath() const;
    // Waits until a run's start-up, its registration included, is over: its request channel
    // answers; false when it never does.
    bool WaitUntilServing() const;

    // The built program (or `program`) as a process, with this test's XDG folders; the event loop
    // keeps running meanwhile. Returns the exit code, or -1 when it had to be killed.
    int RunProgram(const QStringList& arguments, int timeoutMs = 20000, QByteArray* errorOutput = nullptr,
                   const QString& program = QStringLiteral(DRAVIK_BINARY)) const;
    // The built program started with this test's XDG folders, running beside the test; it is
    // ended at the latest when the test ends.
    ProgramProcess& StartProgram(const QStringList& arguments);

    // Pages of a PDF file written by Qt.
    static int PdfPageCount(const QString& path);
    // Whether a page of the PDF file paints anything: a fill, a stroke, text or an image.
    static bool PdfDrawsSomething(const QString& path);

    QString Folder() const { return m_scratch.path() + QStringLiteral("/files"); }
    QString DataHome() const { return m_scratch.path() + QStringLiteral("/data"); }

private:
    std::unique_ptr<ProgramProcess> m_program;
};

// Strings in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
