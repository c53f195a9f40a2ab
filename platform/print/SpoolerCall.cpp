#include "SpoolerCall.h"

#include "AfxRes.h"
#include "ApplicationContext.h"
#include "FrameworkStrings.h"
#include "Resources.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

// Longer than a spooler that answers takes: a wait this short shows no box.
constexpr int kQuietWaitMs = 400;

// What the call's thread and the waiting caller share: the thread tells the caller's loop that
// the work has returned, for as long as the caller still waits.
struct Shared {
    std::mutex mutex;
    bool returned = false;
    QEventLoop* waiter = nullptr;
};

// One wait of the user-interface thread for a call.
class Wait {
public:
    explicit Wait(std::shared_ptr<Shared> shared);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    SpoolerCall::Outcome Run();
    void End(SpoolerCall::Outcome outcome);

private:
    bool Returned() const;
    bool Settled() const { return m_ended || Returned(); }
    // The box that says what the run waits for, over the window on top; none while no window is
    // shown.
    std::unique_ptr<QProgressDialog> ShowWaitBox();

    std::shared_ptr<Shared> m_shared;
    QEventLoop m_loop;
    std::optional<SpoolerCall::Outcome> m_ended;
};

// The waits in progress, innermost last.
std::vector<Wait*> s_waits;
// The calls whose work has not returned, waited for or given up.
std::atomic<int> s_running{0};

Wait::Wait(std::shared_ptr<Shared> shared) : m_shared(std::move(shared))
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->waiter = &m_loop;
    s_waits.push_back(this);
}

Wait::~Wait()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->waiter = nullptr;
    s_waits.erase(std::find(s_waits.begin(), s_waits.end(), this));
}

bool Wait::Returned() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->returned;
}

void Wait::End(SpoolerCall::Outcome outcome)
{
    if (!m_ended)
        m_ended = outcome;
    m_loop.quit();
}

SpoolerCall::Outcome Wait::Run()
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, [this] { End(SpoolerCall::Outcome::timedOut); });
    limit.start(SpoolerCall::kTimeLimitSeconds * 1000);
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    quiet.start(kQuietWaitMs);
    // A quit that comes while no loop runs is lost: each loop starts only while the wait is open.
    while (!Settled() && quiet.isActive())
        m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::unique_ptr<QProgressDialog> box;
    if (!Settled())
        box = ShowWaitBox();
    // The box is modal: input reaches it alone.
    while (!Settled())
        m_loop.exec(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return Returned() ? SpoolerCall::Outcome::answered : *m_ended;
}

std::unique_ptr<QProgressDialog> Wait::ShowWaitBox()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = AfxGetDialogParent();
    if (!window || !window->isVisible())
        return nullptr;
    auto box = std::make_unique<QProgressDialog>(window);
    box->setObjectName(QStringLiteral("spoolerWait"));
    const ApplicationContext* application = ApplicationContext::Current();
    box->setWindowTitle(application ? application->Title() : AfxLoadString(AFX_IDS_APP_TITLE));
    box->setLabelText(AfxLoadString(AFX_IDS_SPOOLER_WAIT));
    box->setRange(0, 0);
    box->setWindowModality(Qt::ApplicationModal);
    box->setMinimumDuration(0);
    box->setAutoReset(false);
    box->setAutoClose(false);
    // Cancel, Escape and a close (the run's end closes the modal window on top) all cancel.
    QObject::connect(box.get(), &QProgressDialog::canceled, [this] { End(SpoolerCall::Outcome::cancelled); });
    QObject::connect(box.get(), &QDialog::rejected, [this] { End(SpoolerCall::Outcome::cancelled); });
    box->show();
    return box;
}

} // namespace

SpoolerCall::Outcome SpoolerCall::Run(std::function<void()> work)
{
    auto shared = std::make_shared<Shared>();
    Wait wait(shared);
    ++s_running;
    std::thread([shared, work = std::move(work)]() mutable {
        // Named, so that a call that hangs can be told from the other threads.
        ::pthread_setname_np(::pthread_self(), "spooler");
        work();
        // What the work kept goes before the call counts as ended.
        work = nullptr;
        {
            const std::lock_guard lock(shared->mutex);
            shared->returned = true;
            if (shared->waiter)
                QMetaObject::invokeMethod(shared->waiter, &QEventLoop::quit, Qt::QueuedConnection);
        }
        --s_running;
    }).detach();
    return wait.Run();
}

bool SpoolerCall::AnyRunning()
{
    return s_running > 0;
}

void SpoolerCall::CancelWaits()
{
    for (Wait* wait : s_waits)
        wait->End(Outcome::cancelled);
}
