#include "support/EventLoopWait.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <xcb/xcb.h>

namespace {

// A waiting loop wakes by itself this often, for a pass that looks again: what changes outside
// the program (the X server's state) sends it no event.
constexpr int kLookIntervalMs = 2;

// Counts the events that the application delivers, but timer ticks: what a tick sets going comes
// as events of its own, while a timer that only looks (a wait's own, a test's that answers
// dialogs) keeps nothing busy.
class EventCount : public QObject {
public:
    EventCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCount() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            ++m_count;
        return false;
    }
    long Count() const { return m_count; }

private:
    long m_count = 0;
};

// A round trip through the program's own stream of events from the X server: a change of a
// property of a window of the wait's own comes back as an event behind all that the server sent
// the program before. A reply to a request would not do: Qt reads the events on a thread of its
// own, and hands them over in its own time.
class ServerEventMarker : public QAbstractNativeEventFilter {
public:
    ServerEventMarker()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_display = x11 ? x11->display() : nullptr;
        if (!m_display)
            return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, CWEventMask, &attributes);
        m_property = XInternAtom(m_display, "DRAVIK_TEST_EVENT_MARKER", False);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ServerEventMarker() override
    {
        if (!m_display)
            return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        XDestroyWindow(m_display, m_window);
        XFlush(m_display);
    }
    ServerEventMarker(const ServerEventMarker&) = delete;
    ServerEventMarker& operator=(const ServerEventMarker&) = delete;

    void Send()
    {
        if (!m_display)
            return;
        ++m_sent;
        const long value = m_sent;
        XChangeProperty(m_display, m_window, m_property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XFlush(m_display);
    }
    // Every marker sent has come back; so always without an X server, where none is sent.
    bool Arrived() const { return m_arrived == m_sent; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == m_window)
            ++m_arrived;
        return false;
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_property = 0;
    long m_sent = 0;
    long m_arrived = 0;
};

// Runs the event loop and asks `done` at the start of every pass, which ends the one before,
// until it says so or the deadline passes; true when it said so.
bool RunLoop(const std::function<bool()>& done, const QDeadlineTimer& deadline)
{
    QEventLoop loop;
    bool finished = false;
    bool asking = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        // What `done` does may run a loop of its own, whose passes must not ask again.
        if (asking || finished)
            return;
        asking = true;
        finished = done();
        asking = false;
        if (finished)
            loop.quit();
    });
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(int(std::max<qint64>(0, deadline.remainingTime())));
    QTimer look;
    look.start(kLookIntervalMs);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return finished;
}

} // namespace

bool EventLoopWait::Until(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the loop to look again; each pass that waits runs the idle-time updates first. Not
    // a loop of its own: one nested in a dialog's would keep the deletions that the dialog's
    // posted until it returned.
    QTimer look;
    look.start(kLookIntervalMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void EventLoopWait::UntilServerEventsDelivered()
{
    ServerEventMarker marker;
    marker.Send();
    if (!Until([&marker] { return marker.Arrived(); }))
        ADD_FAILURE() << "the X server's events did not come within " << kTimeoutMs << " ms";
}

void EventLoopWait::UntilSettled()
{
    const QDeadlineTimer deadline(kTimeoutMs);
    const EventCount events;
    ServerEventMarker marker;
    for (;;) {
        const long before = events.Count();
        marker.Send();
        // Quiet: a whole pass, from one ask to the next, that delivered nothing. The first ask
        // ends no pass of this loop.
        long atLastPass = -1;
        const bool settled = RunLoop(
            [&] {
                const bool quiet = events.Count() == atLastPass;
                atLastPass = events.Count();
                return quiet && marker.Arrived();
            },
            deadline);
        if (!settled) {
            ADD_FAILURE() << "the program was still busy after " << kTimeoutMs << " ms";
            return;
        }
        // What was handled may have asked the server for more.
        if (events.Count() == before)
            return;
    }
}

void EventLoopWait::ForTicks(int intervalMs, int ticks)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    int ticked = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticked] { ++ticked; });
    timer.start(intervalMs);
    Until([&ticked, ticks] { return ticked >= ticks; });
}

bool EventLoopWait::UntilActive(QWidget* window, int timeoutMs)
{
    window->activateWindow();
    return Until([window] { return window->isActiveWindow(); }, timeoutMs);
}
