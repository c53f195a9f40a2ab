#include "SchedulerFixture.h"

#include "support/TickCounter.h"

#include "platform/core/AfxRes.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "platform/print/SpoolerCall.h"
#include "view/RenderView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <csignal>
#include <utility>

namespace {

// The scheduler stopped, as a print server that hangs, for as long as it lives.
class FrozenScheduler {
public:
    explicit FrozenScheduler(const PrivateCups& cups) : m_cups(cups) { m_cups.Freeze(); }
    ~FrozenScheduler() { m_cups.Thaw(); }
    FrozenScheduler(const FrozenScheduler&) = delete;
    FrozenScheduler& operator=(const FrozenScheduler&) = delete;

private:
    const PrivateCups& m_cups;
};

// Whether a thread of the process is waiting for the spooler.
bool CallsTheSpooler(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "spooler")
            return true;
    }
    return false;
}

// The box that says that a print waits for the spooler, while it is the modal window on top.
QProgressDialog* WaitBox()
{
    auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    return box && box->objectName() == QStringLiteral("spoolerWait") ? box : nullptr;
}

const QString kNoAnswer = QStringLiteral("the print spooler did not answer within %1 seconds").arg(SpoolerCall::kTimeLimitSeconds);

} // namespace

// A scheduler with one queue, "first", the default, that the tests stop.
class HungSpoolerTest : public SchedulerFixture {
protected:
    static void SetUpTestSuite()
    {
        s_cups = new PrivateCups;
        if (s_cups->Problem().isEmpty())
            s_cups->AddQueue(QStringLiteral("first"));
    }
};

TEST_F(HungSpoolerTest, APrintRunSaysOnceTheLimitHasPassedThatTheSpoolerDidNotAnswerAndEndsWithOne)
{
    const QString path = File(QStringLiteral("model.wrl"));
    QByteArray errors;
    QElapsedTimer clock;
    {
        const FrozenScheduler frozen(*s_cups);
        clock.start();
        EXPECT_EQ(RunProgram({QStringLiteral("-p"), path}, 3 * SpoolerCall::kTimeLimitSeconds * 1000, &errors), 1);
    }
    EXPECT_GE(clock.elapsed(), SpoolerCall::kTimeLimitSeconds * 1000);
    EXPECT_EQ(errors.toStdString(),
              QStringLiteral("dravik: Nothing could be printed on the default printer: %1.\n").arg(kNoAnswer).toStdString());
    EXPECT_EQ(NewJobs().size(), 0u);
}

TEST_F(HungSpoolerTest, APrintIntoAFileAsksTheSpoolerNothing)
{
    const QString path = File(QStringLiteral("model.wrl"));
    const QString pdf = Folder() + QStringLiteral("/out.pdf");
    QByteArray errors;
    QElapsedTimer clock;
    {
        const FrozenScheduler frozen(*s_cups);
        clock.start();
        EXPECT_EQ(RunProgram({QStringLiteral("-pt"), path, QStringLiteral("first"), QStringLiteral("driver"), pdf},
                             3 * SpoolerCall::kTimeLimitSeconds * 1000, &errors),
                  0);
    }
    EXPECT_LT(clock.elapsed(), SpoolerCall::kTimeLimitSeconds * 1000);
    EXPECT_EQ(errors.toStdString(), "");
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

// Each case: the run, and the request that it is sent once it serves (none for a print run).
TEST_F(HungSpoolerTest, SigtermEndsARunWhosePrintWaitsForTheSpooler)
{
    const QString path = File(QStringLiteral("model.wrl"));
    struct Case {
        const char* what;
        QStringList arguments;
        bool servesThePrint;
        int exitCode;
    };
    const Case cases[] = {
        {"a print run", {QStringLiteral("-p"), path}, false, 1},
        {"a shown window printing the desktop's request", {path}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramProcess& run = StartProgram(c.arguments);
        if (c.servesThePrint) {
            ASSERT_TRUE(WaitUntilServing());
        }
        const FrozenScheduler frozen(*s_cups);
        if (c.servesThePrint) {
            EXPECT_EQ(SendRequest(QStringLiteral("[print(\"%1\")]").arg(path)), std::optional<bool>(true));
        }
        ASSERT_TRUE(WaitUntil([&] { return CallsTheSpooler(run.ProcessId()); })) << "no print waits for the spooler";
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(run.ProcessId()), SIGTERM);
        ASSERT_TRUE(run.WaitForExit(kPatienceMs));
        const qint64 endedMs = clock.elapsed();
        RecordProperty(c.servesThePrint ? "window_sigterm_to_exit_ms" : "print_run_sigterm_to_exit_ms", int(endedMs));
        std::printf("%s: ended %lld ms after SIGTERM\n", c.what, static_cast<long long>(endedMs));
        // Before the wait could have run out, and without a word: the run was asked to end.
        EXPECT_LT(endedMs, SpoolerCall::kTimeLimitSeconds * 1000);
        EXPECT_EQ(run.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.ExitCode(), c.exitCode);
        EXPECT_EQ(run.ErrorOutput().toStdString(), "");
        EXPECT_FALSE(QFileInfo::exists(SocketPath())) << "the desktop's socket was left behind";
    }
    EXPECT_EQ(NewJobs().size(), 0u);
}

// The print waits in a loop of its own, inside the test's: what happens meanwhile is looked at
// from the dialog watcher, which that loop runs.
TEST_F(HungSpoolerTest, TheViewsTurnAndRequestsAreAnsweredWhileAPrintWaitsUntilTheLimitSaysSo)
{
    StartDocApp();
    // The print opens its document in a window of its own, and closes it once it has ended.
    const QString path = File(QStringLiteral("waiting.wrl"));
    const QString later = File(QStringLiteral("later.wrl"));
    CMDIChildWnd* frame = ActiveDocumentWindow();
    CRenderView* view = RenderViewOf(frame);
    frame->SetActiveView(view);
    // As the panel's Rotation box starts it.
    ASSERT_EQ(view->SetTimer(CRenderView::kRotationTimer, CRenderView::kRotationInterval, nullptr),
              CRenderView::kRotationTimer);
    const TickCounter ticks(view->m_hWnd);

    bool boxSeen = false;
    std::optional<bool> laterAnswer;
    bool laterOpenedWhileWaiting = false;
    std::vector<QString> messages;
    QElapsedTimer waited;
    long ticksAtBox = 0;
    long ticksWhileWaiting = 0;
    {
        const FrozenScheduler frozen(*s_cups);
        WithDialogs(
            [&] {
                EXPECT_EQ(SendRequest(QStringLiteral("[print(\"%1\")]").arg(path)), std::optional<bool>(true));
                EXPECT_TRUE(WaitUntil([&] { return !messages.empty(); }, 3 * SpoolerCall::kTimeLimitSeconds * 1000));
                ticksWhileWaiting = ticks.Count() - ticksAtBox;
            },
            [&](QWidget* modal) {
                if (modal->objectName() == QStringLiteral("spoolerWait")) {
                    // The watcher comes back to a box that it left open.
                    if (std::exchange(boxSeen, true))
                        return;
                    waited.start();
                    ticksAtBox = ticks.Count();
                    EXPECT_TRUE(WaitUntil([&] { return ticks.Count() >= ticksAtBox + 20 || !WaitBox(); }));
                    EXPECT_NE(WaitBox(), nullptr) << "the wait ended before the view had turned";
                    // Another request is answered meanwhile, and waits its turn.
                    laterAnswer = SendRequest(QStringLiteral("[open(\"%1\")]").arg(later));
                    laterOpenedWhileWaiting = IsActive(later);
                    return;
                }
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr) << modal->metaObject()->className();
                messages.push_back(box->text());
                box->accept();
            });
    }
    const qint64 waitedMs = std::max<qint64>(waited.elapsed(), 1);
    const double perSecond = 1000.0 * double(ticksWhileWaiting) / double(waitedMs);
    RecordProperty("ticks_per_second_while_waiting", int(perSecond));
    std::printf("the view ticked %ld times in %lld ms of waiting (%.0f per second)\n", ticksWhileWaiting,
                static_cast<long long>(waitedMs), perSecond);
    EXPECT_TRUE(boxSeen) << "no box said that the print waits";
    EXPECT_EQ(laterAnswer, std::optional<bool>(true));
    EXPECT_FALSE(laterOpenedWhileWaiting);
    EXPECT_TRUE(WaitUntil([&] { return IsActive(later); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Nothing could be printed on the default printer: %1.").arg(kNoAnswer));
    EXPECT_EQ(NewJobs().size(), 0u);
}

TEST_F(HungSpoolerTest, AWaitThatTheUserCancelsEndsIt)
{
    StartDocApp();
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(RenderViewOf(frame));
    // Print Setup, which lists the queues, and a print.
    for (const UINT command : {UINT(ID_FILE_PRINT_SETUP), UINT(ID_FILE_PRINT)}) {
        SCOPED_TRACE(command);
        std::vector<QString> seen;
        QElapsedTimer clock;
        {
            const FrozenScheduler frozen(*s_cups);
            clock.start();
            WithDialogs([&] { Command(command); }, [&](QWidget* modal) {
                seen.push_back(modal->objectName());
                if (QProgressDialog* box = WaitBox())
                    box->findChild<QPushButton*>()->click();
                else
                    modal->close();
            });
        }
        EXPECT_LT(clock.elapsed(), SpoolerCall::kTimeLimitSeconds * 1000);
        EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("spoolerWait")});
    }
    EXPECT_EQ(NewJobs().size(), 0u);
}
