#include "support/DocFixture.h"
#include "support/Mouse.h"
#include "support/PaintWatch.h"
#include "support/X11Client.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "platform/docview/documents/Document.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "platform/desktop/ShellRequest.h"
#include "view/RenderView.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A path with every character that the request form has to carry through.
const QString kAwkwardName = QStringLiteral("my \"best\" [model] (v2), ünïcødé 模型.wrl");

QString Quote(QString text)
{
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Whether a window with this exact title is shown on the X server.
bool WindowShown(const QString& title)
{
    return !X11Client().FindWindows(title).empty();
}

} // namespace

TEST(ShellRequest, OnlyTheThreeFormsAreAccepted)
{
    const auto open = ShellRequest::Parse(QStringLiteral("[open(") + Quote(QStringLiteral("/m/") + kAwkwardName) + QStringLiteral(")]"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->verb, ShellRequest::open);
    EXPECT_EQ(open->path, QStringLiteral("/m/") + kAwkwardName);

    const auto printTo = ShellRequest::Parse(QStringLiteral("[printto(\"/a, b.wrl\",\"Office \"\"2\"\"\",\"drv\",\"/tmp/x.pdf\")]"));
    ASSERT_TRUE(printTo);
    EXPECT_EQ(printTo->verb, ShellRequest::printTo);
    EXPECT_EQ(printTo->path, QStringLiteral("/a, b.wrl"));
    EXPECT_EQ(printTo->printer, QStringLiteral("Office \"2\""));
    EXPECT_EQ(printTo->driver, QStringLiteral("drv"));
    EXPECT_EQ(printTo->port, QStringLiteral("/tmp/x.pdf"));
    EXPECT_EQ(ShellRequest::Parse(QStringLiteral("[print(\"/a.wrl\")]"))->verb, ShellRequest::print);

    const char* refused[] = {
        "",
        "open(\"/a.wrl\")",
        "[open(\"/a.wrl\")",
        "[open(\"/a.wrl\")] ",
        " [open(\"/a.wrl\")]",
        "[open( \"/a.wrl\")]",
        "[Open(\"/a.wrl\")]",
        "[open(/a.wrl)]",
        "[open(\"/a.wrl)]",
        "[open(\"\")]",
        "[open(\"/a.wrl\",\"x\")]",
        "[print(\"/a.wrl\",\"p\")]",
        "[printto(\"/a.wrl\",\"p\",\"d\")]",
        "[open(\"/a.wrl\")][open(\"/b.wrl\")]",
        "[close(\"/a.wrl\")]",
        "[open(\"/a\"\"b\")x]",
        "[open(\"a.wrl\")]",
        "[print(\"../a.wrl\")]",
        "[printto(\"./a.wrl\",\"p\",\"d\",\"/tmp/x.pdf\")]",
    };
    for (const char* command : refused)
        EXPECT_FALSE(ShellRequest::Parse(QString::fromUtf8(command))) << command;

    const QString awkwardPath = QStringLiteral("/m/") + kAwkwardName;
    const auto formatted = ShellRequest::Format(QStringLiteral("printto"), {awkwardPath, QStringLiteral("p"), QString(), QStringLiteral("port")});
    ASSERT_TRUE(formatted);
    const auto parsed = ShellRequest::Parse(*formatted);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->path, awkwardPath);
    EXPECT_EQ(parsed->port, QStringLiteral("port"));
    EXPECT_FALSE(ShellRequest::Format(QStringLiteral("edit"), {kAwkwardName}));
}

TEST_F(DocFixture, TheSocketLiesInAFolderOnlyItsUserCanEnter)
{
    StartDocApp();
    const QFileInfo socket(SocketPath());
    ASSERT_TRUE(socket.exists()) << SocketPath().toStdString();
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(socket.absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::getuid());
    EXPECT_EQ(socket.absolutePath(), m_scratch.path() + QStringLiteral("/runtime/dravik"));
}

TEST_F(DocFixture, AnOpenRequestShowsTheMainWindowAndOpensTheFileExactly)
{
    StartDocApp();
    const QString path = File(kAwkwardName, QByteArray("content"));
    MainFrame()->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return MainFrame()->m_hWnd->isMinimized(); }));
    EXPECT_EQ(SendRequest(QStringLiteral("[open(") + Quote(path) + QStringLiteral(")]")), std::optional<bool>(true));
    WaitUntil([&] { return IsActive(path); });
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName(), path);
    EXPECT_EQ(ActiveDocument()->GetTitle(), kAwkwardName);
    EXPECT_FALSE(MainFrame()->m_hWnd->isMinimized());
    EXPECT_TRUE(MainFrame()->IsWindowVisible());
    EXPECT_EQ(Read(path), QByteArray("content"));
}

TEST_F(DocFixture, AnythingElseIsRefusedAndDoesNothing)
{
    StartDocApp();
    const QString path = File(QStringLiteral("a.wrl"));
    const QString after = File(QStringLiteral("after.wrl"));
    const size_t documents = Documents().size();
    EXPECT_EQ(SendRequest(QStringLiteral("[open(\"%1\")] ").arg(path)), std::optional<bool>(false));
    EXPECT_EQ(SendRequest(QStringLiteral("[edit(\"%1\")]").arg(path)), std::optional<bool>(false));
    EXPECT_EQ(SendRequest(QStringLiteral("[open(\"%1\")]").arg(path), QStringLiteral("other")), std::optional<bool>(false));
    EXPECT_EQ(SendRaw(QByteArray("system\0[open(\"/tmp/\xff\xfe.wrl\")]\0", 30)), std::optional<QByteArray>("0\n"));
    // A message that never ends is dropped, and the server still answers the next client.
    EXPECT_EQ(SendRaw(QByteArray(70 * 1024, 'x')), std::nullopt);
    EXPECT_EQ(Documents().size(), documents);
    // Requests are carried out in turn: once the next one is, none of those before it is left.
    EXPECT_EQ(SendRequest(QStringLiteral("[open(\"%1\")]").arg(after)), std::optional<bool>(true));
    EXPECT_TRUE(WaitUntil([&] { return IsActive(after); }));
    EXPECT_EQ(Documents().size(), documents + 1);
}

TEST_F(DocFixture, APrintToRequestPrintsOnePageAndClosesTheDocument)
{
    StartDocApp();
    const QString path = File(QStringLiteral("printed.wrl"), QByteArray("x"));
    const QString pdf = Folder() + QStringLiteral("/out put.pdf");
    const size_t documents = Documents().size();
    EXPECT_EQ(SendRequest(QStringLiteral("[printto(%1,\"PDF\",\"driver\",%2)]").arg(Quote(path), Quote(pdf))),
              std::optional<bool>(true));
    EXPECT_TRUE(WaitUntil([&] { return PdfPageCount(pdf) == 1; }));
    EXPECT_EQ(Documents().size(), documents);
    ASSERT_NE(m_app->m_pMainWnd, nullptr); // started by the user, not for this request: it stays
    EXPECT_TRUE(MainFrame()->IsWindowVisible());
}

TEST_F(DocFixture, AnotherUsersClientIsNotHeard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "connecting as another user needs root";
    StartDocApp();
    const QString path = File(QStringLiteral("a.wrl"));
    const QString socketPath = SocketPath();
    // Past the folders' guard, so that the server's own check is what refuses: the client enters
    // the socket's folder while still root, so that only that folder and the socket need let it in.
    const QByteArray folder = QFile::encodeName(QFileInfo(socketPath).absolutePath());
    ::chmod(folder.constData(), 0755);
    ::chmod(QFile::encodeName(socketPath).constData(), 0777);
    const QByteArray message = QByteArray("system") + '\0' + QStringLiteral("[open(\"%1\")]").arg(path).toUtf8() + '\0';
    const QByteArray address = QFile::encodeName(QFileInfo(socketPath).fileName());
    const pid_t child = ::fork();
    if (child == 0) {
        int result = 2;
        if (::chdir(folder.constData()) == 0 && ::setuid(65534) == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un name{};
            name.sun_family = AF_UNIX;
            std::memcpy(name.sun_path, address.constData(), size_t(address.size()));
            result = 3;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0) {
                (void)!::write(fd, message.constData(), size_t(message.size()));
                char answer[4] = {};
                result = ::read(fd, answer, sizeof answer) > 0 && answer[0] == '1' ? 1 : 0;
            }
        }
        ::_exit(result);
    }
    int status = -1;
    WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) != 0; });
    ::chmod(folder.constData(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0); // connected, and refused without an answer
    // Closed unread: there is no request to carry out.
    Pump();
    EXPECT_EQ(Documents().size(), 1u);
}

TEST_F(DocFixture, ASecondProgramStartedByTheShellHandsItsRequestOver)
{
    StartDocApp();
    const QString path = File(kAwkwardName);
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), path}), 0);
    WaitUntil([&] { return IsActive(path); });
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName(), path);
    // A verb the shell does not have ends the second program with a failure, handing nothing.
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), path, QStringLiteral("edit")}), 1);
    EXPECT_EQ(Documents().size(), 2u);
}

// A relative name is the file in the folder of the program that hands it over, not in the
// server's, also a name that starts with ":" (which Qt alone takes for a resource).
TEST_F(DocFixture, AHandedOverRelativeNameOpensTheFileInTheFolderOfTheProgramThatHandsItOver)
{
    StartDocApp();
    QDir::setCurrent(QDir::rootPath());
    for (const QString& name : {QStringLiteral("relative.wrl"), QStringLiteral(":x.wrl"), QStringLiteral(":/x.wrl")}) {
        SCOPED_TRACE(qPrintable(name));
        ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("/:")));
        const QString path = Folder() + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        ProgramProcess handing(m_scratch.path());
        handing.SetWorkingDirectory(Folder());
        ASSERT_TRUE(handing.Start({QStringLiteral("-dde"), name}));
        ASSERT_TRUE(handing.WaitForExit(20000));
        EXPECT_EQ(handing.ExitCode(), 0) << handing.ErrorOutput().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ActiveDocument() && ActiveDocument()->GetPathName() == path; }, 10000))
            << (ActiveDocument() ? ActiveDocument()->GetPathName().toStdString() : "no document");
    }
}

// Names with a line feed, a tab, quotes of both kinds and letters beyond ASCII, through the
// socket and through a second program started by the desktop.
TEST_F(DocFixture, RequestsCarryNamesWithLineFeedsTabsAndQuotes)
{
    StartDocApp();
    const QString viaSocket = File(QStringLiteral("line\nfeed\ttab 'single' \"double\" ü.wrl"), QByteArray("a"));
    EXPECT_EQ(SendRequest(QStringLiteral("[open(") + Quote(viaSocket) + QStringLiteral(")]")), std::optional<bool>(true));
    WaitUntil([&] { return IsActive(viaSocket); });
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName(), viaSocket);

    const QString viaProgram = File(QStringLiteral("second\nprogram \"ß\".wrl"), QByteArray("b"));
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), viaProgram}), 0);
    WaitUntil([&] { return IsActive(viaProgram); });
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->GetPathName(), viaProgram);
    EXPECT_EQ(Read(viaSocket), QByteArray("a"));
    EXPECT_EQ(Read(viaProgram), QByteArray("b"));
}

TEST_F(DocFixture, AProgramStartedByTheShellAloneStaysHiddenUntilAnOpenRequest)
{
    StartProgram({QStringLiteral("-dde")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(SocketPath()); }, kPatienceMs));
    EXPECT_FALSE(WindowShown(QStringLiteral("Morvane")));
    const QString path = File(QStringLiteral("shown.wrl"));
    EXPECT_EQ(SendRequest(QStringLiteral("[open(\"%1\")]").arg(path)), std::optional<bool>(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowShown(QStringLiteral("Morvane - shown.wrl")); }, kPatienceMs));
}

TEST_F(DocFixture, AProgramStartedByTheShellToPrintPrintsAndEnds)
{
    const QString path = File(QStringLiteral("print me.wrl"), QByteArray("x"));
    const QString pdf = Folder() + QStringLiteral("/printed.pdf");
    EXPECT_EQ(RunProgram({QStringLiteral("-dde"), path, QStringLiteral("printto"), QStringLiteral("PDF"), QStringLiteral("driver"), pdf}), 0);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_FALSE(QFileInfo::exists(SocketPath()));
}

TEST_F(DocFixture, OpeningAFileFromTheDesktopOpensItInTheRunningProgram)
{
    StartProgram({QStringLiteral("-dde")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(SocketPath()); }, kPatienceMs));
    const QString path = File(QStringLiteral("from desktop.wrl"), QByteArray("#VRML V2.0 utf8\n"));
    // The desktop's opener, which starts the program's second instance: with the test's folders,
    // where the running program has registered itself.
    ProgramProcess open(m_scratch.path());
    ASSERT_TRUE(open.Start({path}, QStringLiteral("xdg-open")));
    EXPECT_TRUE(open.WaitForExit(10000));
    EXPECT_EQ(open.ExitCode(), 0) << open.ErrorOutput().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowShown(QStringLiteral("Morvane - from desktop.wrl")); }, kPatienceMs));
}

TEST_F(DocFixture, ARawRequestOverTheLimitOrWithARelativePathIsRefused)
{
    StartDocApp();
    File(QStringLiteral("relative.wrl"));
    const QString after = File(QStringLiteral("after.wrl"));
    QDir::setCurrent(m_scratch.path());
    const size_t documents = Documents().size();
    // Complete, in one write, and far over the limit.
    const QByteArray tooLong = QByteArray("system", 7) + "[open(\"/" + QByteArray(150 * 1024, 'a') + "\")]" + '\0';
    std::optional<QByteArray> longAnswer;
    std::optional<bool> relativeAnswer;
    const auto messages = MessagesOf([&] {
        longAnswer = SendRaw(tooLong);
        relativeAnswer = SendRequest(QStringLiteral("[open(\"files/relative.wrl\")]"));
        // Carried out in turn: once the next request is, none of those before it is left.
        EXPECT_EQ(SendRequest(QStringLiteral("[open(\"%1\")]").arg(after)), std::optional<bool>(true));
        EXPECT_TRUE(WaitUntil([&] { return IsActive(after); }));
    });
    EXPECT_NE(longAnswer, std::optional<QByteArray>("1\n"));
    EXPECT_EQ(relativeAnswer, std::optional<bool>(false));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Documents().size(), documents + 1);
}

namespace {

// The visible message boxes.
std::vector<QMessageBox*> OpenMessageBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.push_back(box);
    return boxes;
}

} // namespace

TEST_F(DocFixture, RequestsWaitWhileTheMessageOfOneIsOpenAndIdenticalOnesRunOnce)
{
    StartDocApp();
    const size_t documents = Documents().size();
    const auto missing = [this](int n) { return Folder() + QStringLiteral("/missing %1.wrl").arg(n); };
    const auto open = [](const QString& path) { return QStringLiteral("[open(\"%1\")]").arg(path); };
    const auto message = [](const QString& path) { return path + QStringLiteral(" was not found."); };
    QStringList expected{message(missing(0)), message(missing(1)), message(missing(99))};
    for (int n = 2; n <= 20; ++n)
        expected.append(message(missing(n)));

    size_t mostOpen = 0;
    bool sent = false;
    bool answering = false;
    QStringList shown;
    // Sent while the first request's message is open, from inside its loop.
    const auto sendTheRest = [&] {
        for (int n = 1; n <= 20; ++n) {
            EXPECT_EQ(SendRequest(open(missing(n))), std::optional<bool>(true));
            EXPECT_EQ(SendRequest(open(missing(99))), std::optional<bool>(true));
        }
        // Each request had its turn as it was taken, and found the message open.
        answering = true;
    };
    QElapsedTimer clock;
    clock.start();
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        std::vector<QMessageBox*> boxes = OpenMessageBoxes();
        mostOpen = std::max(mostOpen, boxes.size());
        if (!boxes.empty() && !std::exchange(sent, true))
            QTimer::singleShot(0, sendTheRest);
        // More than one at a time is the fault itself; the extra ones go, so that the test ends.
        const size_t keep = answering || clock.elapsed() > 15000 ? 0 : 1;
        for (size_t i = keep; i < boxes.size(); ++i) {
            shown.append(boxes[i]->text());
            boxes[i]->accept();
        }
    });
    watcher.start();
    EXPECT_EQ(SendRequest(open(missing(0))), std::optional<bool>(true));
    EXPECT_TRUE(WaitUntil([&] { return answering && shown.size() >= expected.size() && OpenMessageBoxes().empty(); }));
    // Carried out in turn: once one more request is, none of those before it is left.
    expected.append(message(missing(100)));
    EXPECT_EQ(SendRequest(open(missing(100))), std::optional<bool>(true));
    EXPECT_TRUE(WaitUntil([&] { return shown.size() >= expected.size() && OpenMessageBoxes().empty(); }));
    EXPECT_EQ(mostOpen, 1u);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Documents().size(), documents);
}

namespace {

// Confirms the next colour dialog with `colour`, after running `whileOpen` while it is open.
class ColourChoice {
public:
    ColourChoice(QColor colour, std::function<void()> whileOpen)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, colour, whileOpen] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            opened = true;
            whileOpen();
            dialog->setCurrentColor(colour);
            dialog->accept();
        });
        m_timer.start();
    }
    bool opened = false;

private:
    QTimer m_timer;
};

// The background red of a render view as its window goes away, while the view is still there.
class BackgroundAtClose : public QObject {
public:
    explicit BackgroundAtClose(CRenderView* view) : m_view(view) { view->m_hWnd->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !red)
            red = m_view->m_fBackRed;
        return false;
    }
    std::optional<float> red;

private:
    CRenderView* m_view;
};

// Releases the mouse on the background swatch of the active document window's panel.
void ClickBackgroundSwatch(CMDIChildWnd* window)
{
    auto* panel = dynamic_cast<CFormCommandView*>(static_cast<CChildFrame*>(window)->m_wndSplitter.GetPane(0, 0));
    ASSERT_NE(panel, nullptr);
    const QPoint centre = panel->m_ControlBackColor.m_hWnd->geometry().center();
    Mouse::Press(panel->ClientWidget(), centre);
    Mouse::Release(panel->ClientWidget(), centre);
}

} // namespace

TEST_F(DocFixture, APrintRequestForADocumentWhoseColourDialogIsOpenWaitsForTheDialog)
{
    StartDocApp();
    const QString path = File(QStringLiteral("coloured.wrl"), QByteArray("x"));
    const QString pdf = Folder() + QStringLiteral("/coloured.pdf");
    const PaintWatch paints;
    ASSERT_NE(m_app->OpenDocumentFile(path.toUtf8().constData()), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ViewsHavePainted(paints); }));
    const size_t documents = Documents().size();
    BackgroundAtClose background(RenderViewOf());
    std::optional<bool> answer;
    ColourChoice choice(QColor(255, 0, 0), [&] {
        answer = SendRequest(QStringLiteral("[printto(%1,\"PDF\",\"driver\",%2)]").arg(Quote(path), Quote(pdf)));
        // The request had its turn as it was taken, and found the dialog open.
        EXPECT_EQ(Documents().size(), documents) << "carried out inside the dialog";
    });
    ClickBackgroundSwatch(ActiveDocumentWindow());
    EXPECT_TRUE(choice.opened);
    EXPECT_EQ(answer, std::optional<bool>(true)) << "answered while the dialog was open";
    EXPECT_TRUE(WaitUntil([&] { return Documents().size() == documents - 1; }));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(background.red, std::optional<float>(1.0f));
    EXPECT_EQ(ExitApp(), 0);
    EXPECT_EQ(ProfileValue(QStringLiteral("OpenGL back color"), QStringLiteral("Red")), QStringLiteral("255"));
}

TEST_F(DocFixture, AnOpenRequestWhileTheColourDialogIsOpenLeavesTheColourToTheClickedWindow)
{
    StartDocApp();
    const QString path = File(QStringLiteral("opened meanwhile.wrl"), QByteArray("x"));
    CMDIChildWnd* clicked = ActiveDocumentWindow();
    ASSERT_NE(clicked, nullptr);
    ColourChoice choice(QColor(255, 0, 0), [&] {
        EXPECT_EQ(SendRequest(QStringLiteral("[open(%1)]").arg(Quote(path))), std::optional<bool>(true));
    });
    ClickBackgroundSwatch(clicked);
    EXPECT_TRUE(choice.opened);
    ASSERT_TRUE(WaitUntil([&] { return IsActive(path); }));
    EXPECT_EQ(RenderViewOf(clicked)->m_fBackRed, 1.0f);
    EXPECT_EQ(RenderViewOf()->m_fBackRed, 1.0f) << "a view made after the choice starts from the setting";
    EXPECT_NE(ActiveDocumentWindow(), clicked);
    EXPECT_EQ(ExitApp(), 0);
    EXPECT_EQ(ProfileValue(QStringLiteral("OpenGL back color"), QStringLiteral("Red")), QStringLiteral("255"));
}

// The second line: whatever closes the document inside the dialog's loop, the panel's handler
// does not touch its window afterwards, and the choice is still the setting.
TEST_F(DocFixture, APanelClosedWhileItsColourDialogIsOpenIsLeftAloneAfterTheDialog)
{
    StartDocApp();
    CDocument* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    const QPointer<QWidget> window = ActiveDocumentWindow()->m_hWnd;
    ColourChoice choice(QColor(0, 0, 255), [&] {
        doc->OnCloseDocument();
        EXPECT_TRUE(WaitUntil([&] { return window.isNull(); })) << "the document window stays";
    });
    ClickBackgroundSwatch(ActiveDocumentWindow());
    EXPECT_TRUE(choice.opened);
    Pump();
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(ExitApp(), 0);
    EXPECT_EQ(ProfileValue(QStringLiteral("OpenGL back color"), QStringLiteral("Blue")), QStringLiteral("255"));
}
