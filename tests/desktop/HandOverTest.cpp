/*
 * Runs the built program as a separate process with desktop-request arguments and checks what
 * reaches the program that already serves. The table cases put a ShellRequestServer in the serving
 * role and compare the request text, the exit code and stderr. Two further tests hand requests to
 * a real program and look for the opened document, its window or the printed PDF. The last test
 * plays a server that dies: it holds the lock and the socket by hand, reads the request, lets go
 * of everything unanswered, and expects the waiting run to take over.
 */
#include "support/DocFixture.h"
#include "support/X11Client.h"

#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/RuntimeFolder.h"
#include "platform/desktop/ShellRequestServer.h"

#include <QFile>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The program run as the desktop starts it, with no display to connect to.
const QString kEnv = QStringLiteral("/usr/bin/env");
// env -u drops each named variable and then runs the binary that ends this list, so a test appends
// the program's arguments to it. With both variables gone, exit code 0 shows that handing over
// needs no display.
const QStringList kWithoutDisplay{QStringLiteral("-u"), QStringLiteral("DISPLAY"), QStringLiteral("-u"),
                                  QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral(DRAVIK_BINARY)};

// A value as the request form writes it.
QString Quoted(QString value)
{
    // The parameter is a copy, so replace() may change it in place. Office "2" becomes "Office
    // ""2""" with the outer quotes.
    return QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

struct HandOverCase {
    const char* name;
    // The arguments for a file in the test's folder.
    QStringList (*arguments)(const QString& file);
    // False runs the program through env with both display variables removed; true runs the binary
    // directly in the test's own environment.
    bool withDisplay;
    // What the server's handler returns; false is the refusal that the run turns into exit code 1
    // and a message.
    bool serverTakes;
    int exitCode;
    // What the run says on stderr.
    const char* said;
    // What the server hears; null when nothing.
    QString (*heard)(const QString& file);
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside
// HandOverCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const HandOverCase& handOverCase, std::ostream* os)
{
    *os << handOverCase.name;
}

// The lambdas capture nothing and so convert to the plain function pointers of HandOverCase. They
// are called once the fixture knows the path of the test's file.
const HandOverCase kHandOverCases[] = {
    {"Open", [](const QString& f) { return QStringList{QStringLiteral("-dde"), f}; }, false, true, 0, "",
     [](const QString& f) { return QStringLiteral("[open(%1)]").arg(Quoted(f)); }},
    {"SlashSwitch", [](const QString& f) { return QStringList{QStringLiteral("/dde"), f}; }, false, true, 0, "",
     [](const QString& f) { return QStringLiteral("[open(%1)]").arg(Quoted(f)); }},
    {"PrintTo",
     [](const QString& f) {
         // The printer name holds bare quotes here, as a shell would pass them; they are doubled
         // only in the request expected below.
         return QStringList{QStringLiteral("-dde"), f, QStringLiteral("printto"), QStringLiteral("Office \"2\""),
                            QStringLiteral("drv"), QStringLiteral("/tmp/x.pdf")};
     },
     false, true, 0, "",
     [](const QString& f) {
         return QStringLiteral("[printto(%1,\"Office \"\"2\"\"\",\"drv\",\"/tmp/x.pdf\")]").arg(Quoted(f));
     }},
    {"Refused", [](const QString& f) { return QStringList{QStringLiteral("-dde"), f}; }, false, false, 1,
     "dravik: the running program refused the request\n",
     [](const QString& f) { return QStringLiteral("[open(%1)]").arg(Quoted(f)); }},
    {"NoSuchVerb", [](const QString& f) { return QStringList{QStringLiteral("-dde"), f, QStringLiteral("edit")}; },
     false, true, 1, "", nullptr},
    {"NothingToHandOver", [](const QString&) { return QStringList{QStringLiteral("-dde")}; }, false, true, 0, "",
     nullptr},
    // Qt's own options, with their values, are the QApplication's: the run starts up to read them.
    {"QtOption",
     [](const QString& f) {
         // The option's value stands before the file, so a run that took the first plain argument
         // for the file would hand over xcb.
         return QStringList{QStringLiteral("-dde"), QStringLiteral("-platform"), QStringLiteral("xcb"), f};
     },
     true, true, 0, "", [](const QString& f) { return QStringLiteral("[open(%1)]").arg(Quoted(f)); }},
};

class HandOver : public DocFixture, public ::testing::WithParamInterface<HandOverCase> {};

} // namespace

// Against a server of the test's own that hears what is handed to it and takes or refuses it.
TEST_P(HandOver, GivesTheRunningProgramTheRequestWithTheAnswersExitCodeAndMessage)
{
    const HandOverCase& handOver = GetParam();
    QStringList heard;
    // The handler keeps references to heard and handOver, which are declared before the server and
    // so outlive it.
    ShellRequestServer server(QStringLiteral("dravik"), QStringLiteral("system"), [&](const QString& request) {
        heard.append(request);
        return handOver.serverTakes;
    });
    // The server has to listen before the run starts: a run that finds nobody serving starts up to
    // serve itself and would not end.
    ASSERT_EQ(server.Listen(), ShellRequestServer::State::listening);
    // Quotes in the file name make each expected request depend on the doubling: the path ends in
    // handed ""over"".wrl.
    const QString file = File(QStringLiteral("handed \"over\".wrl"));
    QStringList arguments = handOver.arguments(file);
    if (!handOver.withDisplay)
        arguments = kWithoutDisplay + arguments;
    QByteArray said;
    EXPECT_EQ(RunProgram(arguments, kPatienceMs, &said, handOver.withDisplay ? QStringLiteral(DRAVIK_BINARY) : kEnv),
              handOver.exitCode);
    // The whole of stderr is compared, so an extra warning fails the case as well.
    EXPECT_EQ(said.toStdString(), handOver.said);
    // Comparing the list also catches a request delivered twice; a case without heard expects that
    // nothing arrived.
    EXPECT_EQ(heard, handOver.heard ? QStringList{handOver.heard(file)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, HandOver, ::testing::ValuesIn(kHandOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocFixture, AHandOverWithoutADisplayOpensAndPrintsInTheRunningProgram)
{
    StartDocApp();
    const QString path = File(QStringLiteral("no display ü.wrl"));
    EXPECT_EQ(RunProgram(kWithoutDisplay + QStringList{QStringLiteral("-dde"), path}, kPatienceMs, nullptr, kEnv), 0);
    // The exit code alone does not show that the document opened, so the test polls for it.
    EXPECT_TRUE(WaitUntil([&] { return IsActive(path); }));
    const QString printed = File(QStringLiteral("printed.wrl"), QByteArray("x"));
    const QString pdf = Folder() + QStringLiteral("/printed.pdf");
    // The last name, the port, is the path that the PDF is written to.
    EXPECT_EQ(RunProgram(kWithoutDisplay + QStringList{QStringLiteral("-dde"), printed, QStringLiteral("printto"),
                                                        QStringLiteral("PDF"), QStringLiteral("driver"), pdf},
                         kPatienceMs, nullptr, kEnv),
              0);
    EXPECT_TRUE(WaitUntil([&] { return PdfPageCount(pdf) == 1; }));
}

TEST_F(DocFixture, ARunThatNoProgramServesServesItselfAndTakesTheNextHandOver)
{
    const QString first = File(QStringLiteral("first.wrl"));
    ProgramProcess& server = StartProgram({QStringLiteral("-dde"), first});
    X11Client display;
    // This wait also orders the test: the first run has to be up before the second one looks for a
    // server. 0 means that no such window came in time.
    EXPECT_NE(display.WaitForWindow(QStringLiteral("Morvane - first.wrl"), kPatienceMs), 0u);
    const QString second = File(QStringLiteral("second.wrl"));
    EXPECT_EQ(RunProgram(kWithoutDisplay + QStringList{QStringLiteral("-dde"), second}, kPatienceMs, nullptr, kEnv), 0);
    // The second run had no display, so this window can only come from the first process.
    EXPECT_NE(display.WaitForWindow(QStringLiteral("Morvane - second.wrl"), kPatienceMs), 0u);
    EXPECT_TRUE(server.IsRunning());
}

// The program that holds the lock reads the request and ends without an answer: the run that
// handed it over takes the lock and starts up to serve it.
TEST_F(DocFixture, ARunWhoseServerEndsBeforeAnsweringServesTheRequestItself)
{
    ASSERT_TRUE(RuntimeFolder::Make(QStringLiteral("dravik")));
    auto lock = std::make_unique<InstanceLock>(SocketPath() + QStringLiteral(".lock"));
    // Held before the newcomer starts, so that it finds the place taken and hands its request over
    // instead of serving at once. The pointer lets the test release the lock midway.
    ASSERT_TRUE(lock->TryAcquire());
    const QByteArray socketPath = QFile::encodeName(SocketPath());
    // Non-blocking, so that accept4 returns -1 at once and WaitUntil can keep polling.
    // Close-on-exec keeps the newcomer from inheriting the socket, which would stay open after the
    // close below.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Zeroed, because the memcpy below leaves out the terminator of the path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 4), 0);

    const QString path = File(QStringLiteral("orphaned.wrl"));
    ProgramProcess newcomer(m_scratch.path());
    ASSERT_TRUE(newcomer.Start({QStringLiteral("-dde"), path}));
    int connection = -1;
    EXPECT_TRUE(WaitUntil([&] { return (connection = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK)) >= 0; }));
    QByteArray message;
    EXPECT_TRUE(WaitUntil([&] {
        char buffer[4096];
        // -1 means that nothing has come yet, and the next poll tries again; the bytes may arrive
        // in pieces, so they are gathered in message.
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got > 0)
            message.append(buffer, got);
        // A message is complete at its second NUL, one after "system" and one after the request. 0
        // means that the other side has closed, so waiting longer is pointless.
        return message.count('\0') == 2 || got == 0;
    }));
    // The NULs are added as characters, since one inside a literal would end the string there.
    EXPECT_EQ(message, QByteArray("system") + '\0' + QStringLiteral("[open(%1)]").arg(Quoted(path)).toUtf8() + '\0');
    ::close(connection);
    ::close(listening);
    ::unlink(socketPath.constData());
    // Released last, when the connection, the listening socket and its file are gone, so that
    // whoever takes the lock next finds the path free.
    lock.reset();

    EXPECT_NE(X11Client().WaitForWindow(QStringLiteral("Morvane - orphaned.wrl"), kPatienceMs), 0u);
    EXPECT_TRUE(WaitUntilServing());
    EXPECT_TRUE(newcomer.IsRunning());
}
