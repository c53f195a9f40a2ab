/*
 * Runs one benchmark, chosen by name in RunBenchMode, against a BenchSubject and prints its
 * figures. The modes share a pattern: open windows, let them settle, read counters and clocks, run
 * the event loop, then read them again and report the differences. All of it depends on the event
 * loop running, since the timers, drawing and input being measured are served there. Rates are
 * divided by the time that really passed, not by the time asked for.
 */
#include "BenchModes.h"

#include "BenchSubject.h"
#include "DragLatency.h"
#include "InputDelayProbe.h"
#include "PointerDelayProbe.h"
#include "PointerDrag.h"
#include "ProcessUsage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <QTimer>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kSettleMs = 1000;

// Notes the pointer moves that reach a widget, before the widget handles them.
class MoveDeliveryWatch : public QObject {
public:
    // The widget and the latency object must both outlive this filter, which holds them by pointer
    // and reference and calls the widget again in its destructor.
    MoveDeliveryWatch(QWidget* widget, DragLatency& latency) : m_widget(widget), m_latency(latency)
    {
        widget->installEventFilter(this);
    }
    ~MoveDeliveryWatch() override { m_widget->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_latency.Delivered(ProcessUsage::MonotonicSeconds());
        // False lets the event go on to the widget, so the watch doesn't change what the drag
        // does.
        return false;
    }

private:
    QWidget* m_widget;
    DragLatency& m_latency;
};

// Spreads the growth from 1 to 20 windows over the 19 added ones, which leaves the fixed cost of
// the process out. If the resident size grows from 100000 to 138000 kB, each window counts as
// 2000.0 kB. The first reading has to come before the other windows are opened.
int Memory(BenchSubject& subject)
{
    constexpr int kMany = 20;
    OpenWindowsUpTo(subject, 1);
    const long rssOne = ProcessUsage::ResidentKb();
    const long pssOne = ProcessUsage::ProportionalKb();
    OpenWindowsUpTo(subject, kMany);
    const long rssMany = ProcessUsage::ResidentKb();
    const long pssMany = ProcessUsage::ProportionalKb();
    std::printf("rss_kb_1 %ld\npss_kb_1 %ld\nrss_kb_20 %ld\npss_kb_20 %ld\n", rssOne, pssOne, rssMany, pssMany);
    std::printf("rss_kb_per_window %.1f\npss_kb_per_window %.1f\n", double(rssMany - rssOne) / (kMany - 1),
                double(pssMany - pssOne) / (kMany - 1));
    return 0;
}

// Measures the processor time of five open windows that nothing here sets turning; the clocks are
// read only after the extra wait, so opening costs are left out.
int Idle(BenchSubject& subject, int seconds)
{
    OpenWindowsUpTo(subject, 5);
    // Fonts, layouts and deferred deletions of the new windows are done within a few seconds.
    RunEventLoopFor(2000);
    const double cpu = ProcessUsage::CpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    RunEventLoopFor(seconds * 1000);
    std::printf("cpu_seconds %.4f\nwall_seconds %.4f\n", ProcessUsage::CpuSeconds() - cpu,
                ProcessUsage::MonotonicSeconds() - wall);
    return 0;
}

// Measures tick rates, frame rate and input delays while all windows turn. Returns 1 if no window,
// input event or pointer move was recorded.
int Load(BenchSubject& subject, int windows, int seconds)
{
    OpenWindowsUpTo(subject, windows);
    subject.StartRotation();
    RunEventLoopFor(kSettleMs);
    const std::vector<long> ticksBefore = subject.TicksPerWindow();
    const long framesBefore = subject.Frames();
    const double cpu = ProcessUsage::CpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    QWidget* target = subject.InputTarget();
    // Both probes live until the function returns, but their events are timed only while the loop
    // below runs.
    InputDelayProbe probe(target);
    PointerDelayProbe pointer(target->mapToGlobal(target->rect().center()));
    RunEventLoopFor(seconds * 1000);
    const double elapsed = ProcessUsage::MonotonicSeconds() - wall;
    const double cpuUsed = ProcessUsage::CpuSeconds() - cpu;
    const std::vector<long> ticksAfter = subject.TicksPerWindow();
    const long frames = subject.Frames() - framesBefore;
    std::vector<double> rates;
    // Pairs the two snapshots by index, so the set and order of windows must not change during the
    // run.
    for (std::size_t i = 0; i < ticksAfter.size(); ++i)
        rates.push_back(double(ticksAfter[i] - ticksBefore[i]) / elapsed);
    const std::vector<double> delays = probe.SortedDelaysMs();
    const std::vector<double> moves = pointer.SortedDelaysMs();
    // Has to come before the report, which dereferences the smallest rate and takes the last
    // element of both delay lists.
    if (rates.empty() || delays.empty() || moves.empty()) {
        std::fprintf(stderr, "no %s came in %d s\n",
                     rates.empty() ? "window" : delays.empty() ? "input event" : "pointer move", seconds);
        return 1;
    }
    std::printf("windows %zu\nticks_per_second_min %.1f\nticks_per_second_mean %.1f\n", rates.size(),
                *std::min_element(rates.begin(), rates.end()),
                std::accumulate(rates.begin(), rates.end(), 0.0) / double(rates.size()));
    std::printf("frames_per_second_all_windows %.1f\n", double(frames) / elapsed);
    // The lists are sorted, so the last delay is the highest. For an even count the median is the
    // upper of the middle two: of 4 delays, index 2.
    std::printf("input_delay_ms_median %.2f\ninput_delay_ms_max %.2f\ninput_events %zu\ncpu_seconds %.3f\n"
                "wall_seconds %.3f\n",
                delays[delays.size() / 2], delays.back(), delays.size(), cpuUsed, elapsed);
    std::printf("pointer_delay_ms_median %.2f\npointer_delay_ms_max %.2f\npointer_moves %zu\n", moves[moves.size() / 2],
                moves.back(), moves.size());
    return 0;
}

// Five windows turning, in sight and then under a window of another X client that covers the
// whole screen, as another program's window would.
int Covered(BenchSubject& subject, int seconds)
{
    OpenWindowsUpTo(subject, 5);
    subject.StartRotation();
    RunEventLoopFor(kSettleMs);
    const Stretch visible = Measure(subject, seconds * 1000);

    // A connection separate from Qt's makes the cover a window of another client.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display of our own\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    // Keeps the window manager from placing, resizing or decorating the cover, so it spans the
    // screen exactly.
    attributes.override_redirect = True;
    const Window cover = XCreateWindow(display, RootWindow(display, screen), 0, 0,
                                       unsigned(DisplayWidth(display, screen)),
                                       unsigned(DisplayHeight(display, screen)), 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    // Waits until the server has handled the create and map requests; the pause after it gives our
    // own windows time to react.
    XSync(display, False);
    RunEventLoopFor(300);
    const std::vector<long> ticksBefore = subject.TicksPerWindow();
    const double coveredAt = ProcessUsage::MonotonicSeconds();
    const Stretch covered = Measure(subject, seconds * 1000);
    const double coveredFor = ProcessUsage::MonotonicSeconds() - coveredAt;
    const std::vector<long> ticksAfter = subject.TicksPerWindow();
    // Starts from the first window's ticks, so the minimum isn't held at 0 by its initial value;
    // without windows it stays 0.
    long fewestTicks = ticksAfter.empty() ? 0 : ticksAfter.front() - ticksBefore.front();
    for (std::size_t i = 0; i < ticksAfter.size(); ++i)
        fewestTicks = std::min(fewestTicks, ticksAfter[i] - ticksBefore[i]);
    XDestroyWindow(display, cover);
    XCloseDisplay(display);
    const long framesCovered = subject.Frames();
    const double uncoveredAt = ProcessUsage::MonotonicSeconds();
    // Waits for the first swap after the cover is gone, for one second at most. A result near 1000
    // ms can therefore mean that no frame came.
    while (subject.Frames() == framesCovered && ProcessUsage::MonotonicSeconds() - uncoveredAt < 1.0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    const double firstFrameMs = (ProcessUsage::MonotonicSeconds() - uncoveredAt) * 1000.0;
    const Stretch uncovered = Measure(subject, 200);
    std::printf("visible_frames_per_second %.1f\nvisible_cores %.3f\n", visible.framesPerSecond, visible.cores);
    std::printf("covered_frames_per_second %.1f\ncovered_cores %.3f\n", covered.framesPerSecond, covered.cores);
    std::printf("covered_ticks_per_second_min %.1f\n", double(fewestTicks) / coveredFor);
    std::printf("first_frame_after_uncovering_ms %.1f\nuncovered_frames_per_second %.1f\n", firstFrameMs,
                uncovered.framesPerSecond);
    return 0;
}

// The input target, not turning, dragged with the left button through XTest: the delay from each
// of `moves` moves to the return of the swap that shows the angle it turned to, and to the move's
// delivery to the target.
int Drag(BenchSubject& subject, int moves)
{
    OpenWindowsUpTo(subject, 1);
    QWidget* target = subject.InputTarget();
    // The pointer is moved on the screen, so the middle of the widget is needed in global
    // coordinates.
    const QPoint middle = target->mapToGlobal(QPoint(target->width() / 2, target->height() / 2));
    PointerDrag pointer(middle.x(), middle.y());
    if (!pointer.IsOpen()) {
        std::fprintf(stderr, "no X display for the pointer\n");
        return 1;
    }
    DragLatency latency(pointer, subject.InputTargetAngle());
    // Declared after the latency object, so it is destroyed first and can't report to one that is
    // gone.
    const MoveDeliveryWatch deliveries(target, latency);
    subject.OnSwapped([&] { latency.Swapped(ProcessUsage::MonotonicSeconds(), subject.InputTargetAngle()); });
    QEventLoop loop;
    QTimer watch;
    watch.callOnTimeout([&] {
        // Checked every 50 ms, so a few more moves than asked for may be counted and printed. The
        // lower bound of 1 also keeps a negative argument from turning into a huge unsigned count.
        if (latency.Count() >= std::size_t(std::max(moves, 1)))
            loop.quit();
    });
    watch.start(50);
    loop.exec();
    // The callback refers to locals of this function, so it must be removed before they go out of
    // scope.
    subject.OnSwapped({});
    latency.Print();
    return 0;
}

} // namespace

// Only adds windows, never closes any, and settles even if there are enough already. The loop ends
// only if each OpenWindow raises WindowCount.
void OpenWindowsUpTo(BenchSubject& subject, int count)
{
    while (subject.WindowCount() < count) {
        subject.OpenWindow();
        RunEventLoopFor(100);
    }
    RunEventLoopFor(kSettleMs);
}

// Cores are processor seconds per elapsed second: 1.5 s of processor time over 3 s gives 0.5, and
// several busy threads can exceed 1.
Stretch Measure(const BenchSubject& subject, int milliseconds)
{
    const long frames = subject.Frames();
    const double cpu = ProcessUsage::CpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    RunEventLoopFor(milliseconds);
    const double seconds = ProcessUsage::MonotonicSeconds() - wall;
    return {double(subject.Frames() - frames) / seconds, (ProcessUsage::CpuSeconds() - cpu) / seconds};
}

// Uses a nested loop of its own, so quitting it leaves outer loops running. A handler still at
// work when the timer falls due delays the return, which is why callers measure the elapsed time
// themselves.
void RunEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// A missing argument takes the default given here, while one that isn't a number becomes 0 through
// toInt.
int RunBenchMode(BenchSubject& subject, const QStringList& arguments)
{
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("memory"))
        return Memory(subject);
    if (mode == QLatin1String("idle"))
        return Idle(subject, arguments.value(1, QStringLiteral("10")).toInt());
    if (mode == QLatin1String("load"))
        return Load(subject, arguments.value(1, QStringLiteral("20")).toInt(),
                     arguments.value(2, QStringLiteral("5")).toInt());
    if (mode == QLatin1String("covered"))
        return Covered(subject, arguments.value(1, QStringLiteral("3")).toInt());
    if (mode == QLatin1String("drag"))
        return Drag(subject, arguments.value(1, QStringLiteral("100")).toInt());
    std::fprintf(stderr, "unknown benchmark: %s\n", qPrintable(mode));
    return 2;
}
