/*
 * Runs the application with documents and drives it from several sides: commands and modal dialogs
 * in this process, requests over a local socket, and the program as a child process that shares
 * the scratch folders. Waits on the socket keep the event loop running, so that a server in this
 * same process can answer while the test waits for it. The functions at the end look into PDF
 * files by searching their bytes.
 */
#include "support/DocFixture.h"

#include "frames/MainFrame.h"
#include "platform/docview/documents/DocTemplate.h"
#include "platform/docview/documents/DocManager.h"
#include "platform/docview/documents/Document.h"
#include "platform/desktop/ShellRequestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <array>
#include <set>
#include <zlib.h>

void DocFixture::StartDocApp()
{
    QDir().mkpath(Folder());
    m_app = std::make_unique<CDravikApp>();
    m_app->m_pszExeName = QStringLiteral("dravik");
    RunStartUp();
}

// The child goes first, while the folders it shares still exist. Leaving the current folder
// matters if it lies in the scratch folder, which is removed when the fixture is destroyed.
void DocFixture::TearDown()
{
    m_program.reset();
    AppFixture::TearDown();
    QDir::setCurrent(QDir::rootPath());
}

// A modal dialog blocks the action in an event loop of its own, where the timers still fire and
// hand the dialog to onModal. The handler has to close it: a dialog still visible afterwards is
// handed over and counted again at a later tick.
int DocFixture::WithDialogs(const std::function<void()>& action, const std::function<void(QWidget*)>& onModal)
{
    int handled = 0;
    std::set<QWidget*> seen;
    const auto look = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || seen.count(modal))
            return;
        seen.insert(modal);
        ++handled;
        QPointer<QWidget> guard(modal);
        onModal(modal);
        if (guard)
            seen.erase(modal); // the same widget may be shown again later
    };
    // Qt does not fire a timer again while its handler runs, and a handler may open the next
    // dialog: one watcher for each dialog that can be open at a time.
    std::array<QTimer, 3> watchers;
    // If the handler of dialog A opens B and that of B opens C, the first two timers are held up
    // and the third still sees C. A fourth level would find none free.
    for (QTimer& watcher : watchers) {
        watcher.setInterval(20);
        QObject::connect(&watcher, &QTimer::timeout, look);
        watcher.start();
    }
    action();
    // Stopped before Pump, so that a dialog which that brings up is not handled.
    for (QTimer& watcher : watchers)
        watcher.stop();
    Pump();
    return handled;
}

std::vector<DocFixture::MessageSeen> DocFixture::MessagesOf(const std::function<void()>& action)
{
    std::vector<MessageSeen> messages;
    WithDialogs(action, [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        messages.push_back({box->windowTitle(), box->text(), int(box->icon()), int(box->standardButtons())});
        box->accept();
    });
    return messages;
}

QString DocFixture::File(const QString& name, const std::optional<QByteArray>& content) const
{
    QDir().mkpath(Folder());
    const QString path = Folder() + QLatin1Char('/') + name;
    if (content) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(*content);
    }
    return path;
}

QByteArray DocFixture::Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<CDocument*> DocFixture::Documents() const
{
    return m_app->DocManager()->GetTemplates().front()->GetDocuments();
}

CDocument* DocFixture::ActiveDocument() const
{
    return MainFrame()->GetActiveDocument();
}

bool DocFixture::IsActive(const QString& path) const
{
    return ActiveDocument() && ActiveDocument()->GetPathName() == path;
}

void DocFixture::Command(UINT nID) const
{
    MainFrame()->ExecuteCommand(nID);
}

QString DocFixture::SocketPath() const
{
    return ShellRequestServer::SocketPath(QStringLiteral("dravik"), QStringLiteral("system"));
}

bool DocFixture::WaitUntilServing() const
{
    // The length is given because the text holds null characters: 6 for the topic, 7 for the
    // request and a null after each make 15. Without it the array would end after the topic.
    const QByteArray probe("system\0[probe]\0", 15);
    return QTest::qWaitFor([&] { return QFileInfo::exists(SocketPath()) && SendRaw(probe).has_value(); }, kPatienceMs);
}

std::optional<QByteArray> DocFixture::SendRaw(const QByteArray& message) const
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    QByteArray answer;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] { answer += socket.readAll(); });
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, kPatienceMs))
        return std::nullopt;
    socket.write(message);
    // An answer is complete once it holds a newline; a connection closed without one counts as no
    // answer.
    const bool ended = QTest::qWaitFor(
        [&] { return answer.contains('\n') || socket.state() == QLocalSocket::UnconnectedState; }, kPatienceMs);
    answer += socket.readAll();
    Pump();
    if (!ended || !answer.contains('\n'))
        return std::nullopt;
    return answer;
}

std::optional<bool> DocFixture::SendRequest(const QString& request, const QString& topic) const
{
    const std::optional<QByteArray> answer = SendRaw(topic.toUtf8() + '\0' + request.toUtf8() + '\0');
    if (!answer)
        return std::nullopt;
    return *answer == "1\n";
}

int DocFixture::RunProgram(const QStringList& arguments, int timeoutMs, QByteArray* errorOutput,
                           const QString& program) const
{
    ProgramProcess process(m_scratch.path());
    if (!process.Start(arguments, program))
        return -1;
    const bool ended = process.WaitForExit(timeoutMs);
    process.End();
    if (errorOutput)
        *errorOutput = process.ErrorOutput();
    // -1 stands for a timeout or a crash, as for a failed start above. It cannot be mistaken for
    // an exit status, which lies between 0 and 255 here.
    return ended && process.ExitStatus() == QProcess::NormalExit ? process.ExitCode() : -1;
}

ProgramProcess& DocFixture::StartProgram(const QStringList& arguments)
{
    // Replaces an earlier child, which ends the life of the reference returned for it.
    m_program = std::make_unique<ProgramProcess>(m_scratch.path());
    EXPECT_TRUE(m_program->Start(arguments)) << "the program did not start";
    return *m_program;
}

namespace {

// The page descriptions of a PDF file, its compressed streams inflated: what each page draws.
QByteArray PdfContent(const QByteArray& pdf)
{
    QByteArray content;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        QByteArray inflated(1 << 20, '\0');
        // Room on the way in, length on the way out. Data that is not in zlib's format, or that
        // inflates beyond 1,048,576 bytes, is taken as it stands.
        uLongf size = uLongf(inflated.size());
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(pdf.constData() + start), uLong(end - start)) == Z_OK)
            content += inflated.left(qsizetype(size));
        else
            content += pdf.mid(start, end - start);
        at = end;
    }
    return content;
}

// Whether a page description paints anything: a fill, a stroke, text or an image.
bool DrawsSomething(const QByteArray& content)
{
    // An operator counts only between white space or at an end of the text: "0 0 9 9 re f" paints,
    // while "/F1 12 Tf" only chooses a font and does not match.
    static const QRegularExpression painting(QStringLiteral("(^|\\s)(f\\*?|F|S|s|B\\*?|b\\*?|Tj|TJ|Do|sh)(\\s|$)"));
    return painting.match(QString::fromLatin1(content)).hasMatch();
}

} // namespace

int DocFixture::PdfPageCount(const QString& path)
{
    const QByteArray pdf = Read(path);
    if (!pdf.startsWith("%PDF"))
        return -1;
    // The word boundary keeps the /Pages nodes of the page tree out: one such node over two pages
    // gives 2.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

bool DocFixture::PdfDrawsSomething(const QString& path)
{
    return DrawsSomething(PdfContent(Read(path)));
}
