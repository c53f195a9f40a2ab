// The Wayland reference: plain Qt windows drawing the view's scene through Qt's EGL
// (EglSceneWindow), each WIDTHxHEIGHT, for the benchmarks that bench/run runs under Weston:
// "startup" opens one window that draws once and waits; "frames N" counts the processor time of
// N frames of one window turning; "turning WINDOWS SECONDS" the ticks and frames of that many
// windows turning at once; "minimised SECONDS" the frames of a turning window while it is
// minimised. Figures are printed as "name value" lines.
//   bench_qt_egl_reference WIDTHxHEIGHT MODE [ARGUMENTS...]
#include "BenchModes.h"
#include "EglSceneWindow.h"
#include "ProcessUsage.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Windows = std::vector<std::unique_ptr<EglSceneWindow>>;

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The condition is tested between rounds of event processing and once more on return, so one
    // that comes true just as the time runs out still counts as met.
    while (!condition() && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

Windows Open(QSize size, int count)
{
    Windows windows;
    for (int i = 0; i < count; ++i) {
        // This reference into the vector lasts only until the next emplace_back, which may move
        // the elements. The wait that captures it has ended by then, and the windows themselves
        // stay put on the heap.
        auto& window = windows.emplace_back(std::make_unique<EglSceneWindow>());
        window->resize(size);
        window->show();
        // Each window gets up to 20 seconds to be exposed before the next one is created.
        WaitFor([&] { return window->isExposed(); }, 20000);
    }
    return windows;
}

long TotalFrames(const Windows& windows)
{
    // The 0L start value makes the sum a long, whatever type Frames() has.
    return std::accumulate(windows.begin(), windows.end(), 0L, [](long sum, const auto& w) { return sum + w->Frames(); });
}

int Frames(QSize size, long frames)
{
    constexpr long kWarmUpFrames = 50;
    const Windows windows = Open(size, 1);
    windows.front()->StartRotation();
    // The first frames are left out of the figures, so that the costs of starting to draw do not
    // weigh on the cost per frame.
    WaitFor([&] { return windows.front()->Frames() >= kWarmUpFrames; }, 60000);
    const long start = windows.front()->Frames();
    const double cpu = ProcessUsage::CpuSeconds();
    const double mainThreadCpu = ProcessUsage::ThreadCpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    // Ends on a frame count, not on a fixed time, so the processor time belongs to a known amount
    // of work. The limit of 600 seconds keeps a window that stops drawing from hanging the run.
    WaitFor([&] { return windows.front()->Frames() >= start + frames; }, 600000);
    // Prints the frames actually counted, because the wait can end past the target or, at the time
    // limit, short of it. With a start of 50 and 500 frames asked, a wait that ends at 552 prints
    // 502.
    std::printf("frames %ld\ncpu_seconds %.4f\nmain_thread_cpu_seconds %.4f\nwall_seconds %.4f\n",
                windows.front()->Frames() - start, ProcessUsage::CpuSeconds() - cpu,
                ProcessUsage::ThreadCpuSeconds() - mainThreadCpu, ProcessUsage::MonotonicSeconds() - wall);
    return 0;
}

int Turning(QSize size, int count, int seconds)
{
    const Windows windows = Open(size, count);
    for (const auto& window : windows)
        window->StartRotation();
    // Lets the windows turn for a second before the starting counts are taken, so the start of
    // rotation stays out of the rates.
    RunEventLoopFor(1000);
    std::vector<long> ticksBefore;
    for (const auto& window : windows)
        ticksBefore.push_back(window->Ticks());
    const long frames = TotalFrames(windows);
    const double cpu = ProcessUsage::CpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    RunEventLoopFor(seconds * 1000);
    const double elapsed = ProcessUsage::MonotonicSeconds() - wall;
    std::vector<double> ticks;
    // Divides by the time measured, not the time asked for, since the event loop may return late:
    // 500 ticks over 5.1 seconds are 98.0 a second, not 100.
    for (std::size_t i = 0; i < windows.size(); ++i)
        ticks.push_back(double(windows[i]->Ticks() - ticksBefore[i]) / elapsed);
    // The minimum shows a window whose timer falls behind, which the mean would hide. Frames are
    // averaged over the windows: 6000 frames in 5 seconds across 20 windows give 60.0 each. Cores
    // are processor seconds per elapsed second, so 7.5 over 5 gives 1.5.
    std::printf("ticks_per_second_min %.1f\nticks_per_second_mean %.1f\nframes_per_second_per_window %.1f\ncores %.3f\n",
                *std::min_element(ticks.begin(), ticks.end()),
                std::accumulate(ticks.begin(), ticks.end(), 0.0) / double(ticks.size()),
                double(TotalFrames(windows) - frames) / elapsed / double(count),
                (ProcessUsage::CpuSeconds() - cpu) / elapsed);
    return 0;
}

int Minimised(QSize size, int seconds)
{
    const Windows windows = Open(size, 1);
    EglSceneWindow& window = *windows.front();
    window.StartRotation();
    RunEventLoopFor(1000);
    window.showMinimized();
    // The second after minimising is left out, so frames drawn during the change do not count as
    // minimised ones.
    RunEventLoopFor(1000);
    const long frames = window.Frames();
    const long ticks = window.Ticks();
    const double cpu = ProcessUsage::CpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    RunEventLoopFor(seconds * 1000);
    const double elapsed = ProcessUsage::MonotonicSeconds() - wall;
    // Ticks are reported beside frames to tell a timer that has stopped from one that runs on
    // while nothing is drawn.
    std::printf("minimised_frames_per_second %.1f\nminimised_ticks_per_second %.1f\nminimised_cores %.3f\n",
                double(window.Frames() - frames) / elapsed, double(window.Ticks() - ticks) / elapsed,
                (ProcessUsage::CpuSeconds() - cpu) / elapsed);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Read back from Qt after the application object exists, so options that Qt itself consumes
    // are gone and the size comes first.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QStringList extent = arguments.value(0).split(QLatin1Char('x'));
    // "800x600" splits into 800 and 600. A missing or unreadable part becomes 0, which makes the
    // size empty and leads to the usage message.
    const QSize size(extent.value(0).toInt(), extent.value(1).toInt());
    const QString mode = arguments.value(1);
    if (size.isEmpty() || mode.isEmpty()) {
        std::fprintf(stderr, "usage: bench_qt_egl_reference WIDTHxHEIGHT MODE [ARGUMENTS...]\n");
        return 2;
    }
    if (mode == QLatin1String("startup")) {
        EglSceneWindow window;
        window.resize(size);
        window.show();
        return QGuiApplication::exec();
    }
    if (mode == QLatin1String("frames"))
        return Frames(size, arguments.value(2, QStringLiteral("500")).toLong());
    if (mode == QLatin1String("turning"))
        return Turning(size, arguments.value(2, QStringLiteral("20")).toInt(), arguments.value(3, QStringLiteral("5")).toInt());
    if (mode == QLatin1String("minimised"))
        return Minimised(size, arguments.value(2, QStringLiteral("3")).toInt());
    std::fprintf(stderr, "bench_qt_egl_reference: no such benchmark: %s\n", qPrintable(mode));
    return 2;
}
