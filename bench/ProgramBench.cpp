// Runs Dravik in this process, start-up and event loop as the program's own, and measures it:
// "frames N" counts the processor time of N frames of a rotating 800 x 600 view, "view-size"
// prints the size of the first view, "maximised SECONDS" the frames of five views turning with
// the newest document window maximised, "minimised SECONDS" the frames of a view turning while
// the main window is minimised, "saturated WINDOWS SECONDS" the frames of many views
// turning side by side, tiled in a main window as large as the screen, "costly WINDOWS
// MICROSECONDS SECONDS" the same with every frame taking that much longer, "given-back WINDOWS"
// the resident memory before WINDOWS more document windows open, with them and after they have
// closed; the other modes are the benchmarks shared with the Qt reference (BenchModes.h).
#include "BenchModes.h"
#include "BenchSubject.h"
#include "ProcessUsage.h"
#include "SaturatedReport.h"

#include "app/DravikApp.h"
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/controls/ColorDialog.h"
#include "../tests/support/ForwardingBinding.h"
#include "view/RenderView.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

CDravikApp theApp;

namespace {

constexpr UINT_PTR kRotationTimer = 1;
constexpr UINT kRotationIntervalMs = 10;

// The platform's binding, counting buffer swaps; ends a waiting event loop at a given count.
class SwapCountingBinding : public ForwardingBinding {
public:
    BOOL SwapBuffers(HDC hdc) override
    {
        if (m_extraCost.count() > 0)
            std::this_thread::sleep_for(m_extraCost);
        const BOOL swapped = ForwardingBinding::SwapBuffers(hdc);
        if (m_swapped)
            m_swapped();
        if (++m_swaps == m_awaited && m_loop)
            m_loop->quit();
        return swapped;
    }

    // Called on the return of every swap from now on.
    void SetSwapped(std::function<void()> swapped) { m_swapped = std::move(swapped); }

    long Swaps() const { return m_swaps; }
    // Every frame from now on takes that much longer, as a slow renderer's would.
    void SetExtraCost(std::chrono::microseconds extra) { m_extraCost = extra; }

    void WaitForSwaps(long count)
    {
        QEventLoop loop;
        m_awaited = m_swaps + count;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }

private:
    long m_swaps = 0;
    std::chrono::microseconds m_extraCost{};
    std::function<void()> m_swapped;
    long m_awaited = -1;
    QEventLoop* m_loop = nullptr;
};

CMainFrame* MainFrame()
{
    return static_cast<CMainFrame*>(theApp.m_pMainWnd);
}

CRenderView* RenderViewOf(CMDIChildWnd* frame)
{
    return static_cast<CRenderView*>(static_cast<CChildFrame*>(frame)->m_wndSplitter.GetPane(0, 1));
}

// Counts the ticks of the rotation timer, the only timer of a view's widget (the angle that the
// ticks turn stays within one turn and cannot tell), and the view's paints, each one frame.
class TickCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_ticks;
        else if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

    long Ticks() const { return m_ticks; }
    long Paints() const { return m_paints; }

private:
    long m_ticks = 0;
    long m_paints = 0;
};

class ProgramWindows : public BenchSubject {
public:
    explicit ProgramWindows(SwapCountingBinding& binding) : m_binding(binding) {}

    int WindowCount() const override { return int(MainFrame()->DocumentWindows().size()); }
    void OpenWindow() override { MainFrame()->ExecuteCommand(ID_FILE_NEW); }

    void StartRotation() override
    {
        for (CMDIChildWnd* frame : MainFrame()->DocumentWindows()) {
            CRenderView* view = RenderViewOf(frame);
            view->m_hWnd->installEventFilter(&m_ticks.emplace_back());
            view->SetTimer(kRotationTimer, kRotationIntervalMs, nullptr);
        }
    }

    std::vector<long> TicksPerWindow() const override
    {
        std::vector<long> ticks;
        for (const TickCounter& counter : m_ticks)
            ticks.push_back(counter.Ticks());
        return ticks;
    }

    // Frames that each view turning has painted so far.
    std::vector<long> PaintsPerWindow() const
    {
        std::vector<long> paints;
        for (const TickCounter& counter : m_ticks)
            paints.push_back(counter.Paints());
        return paints;
    }

    long Frames() const override { return m_binding.Swaps(); }
    QWidget* InputTarget() const override { return RenderViewOf(MainFrame()->DocumentWindows().front())->m_hWnd; }
    float InputTargetAngle() const override { return RenderViewOf(MainFrame()->DocumentWindows().front())->m_fAngleY; }
    void OnSwapped(std::function<void()> swapped) override { m_binding.SetSwapped(std::move(swapped)); }

private:
    SwapCountingBinding& m_binding;
    // One per view turning, in the order of the document windows.
    std::deque<TickCounter> m_ticks;
};

int ViewSize()
{
    const QWidget* view = RenderViewOf(MainFrame()->DocumentWindows().front())->m_hWnd;
    std::printf("view_size %dx%d\n", view->width(), view->height());
    return 0;
}

// Maximizes the document window and sizes the main window until the view is width x height.
bool SizeView(CMDIChildWnd* frame, int width, int height)
{
    frame->m_hWnd->showMaximized();
    QWidget* view = RenderViewOf(frame)->m_hWnd;
    QWidget* main = MainFrame()->m_hWnd;
    for (int attempt = 0; attempt < 10 && view->size() != QSize(width, height); ++attempt) {
        main->resize(main->size() + QSize(width, height) - view->size());
        RunEventLoopFor(200);
    }
    return view->size() == QSize(width, height);
}

int FrameCost(SwapCountingBinding& binding, long frames)
{
    constexpr long kWarmUpFrames = 50;
    CMDIChildWnd* frame = MainFrame()->DocumentWindows().front();
    if (!SizeView(frame, 800, 600)) {
        std::fprintf(stderr, "the view could not be sized to 800 x 600\n");
        return 1;
    }
    CRenderView* view = RenderViewOf(frame);
    PIXELFORMATDESCRIPTOR format{};
    HDC hdc = ::GetDC(view->m_hWnd);
    ::DescribePixelFormat(hdc, view->m_iPixelFormat, sizeof format, &format);
    ::ReleaseDC(view->m_hWnd, hdc);
    std::printf("pixel_format color %d alpha %d depth %d stencil %d accum %d\n", format.cColorBits,
                format.cAlphaBits, format.cDepthBits, format.cStencilBits, format.cAccumBits);
    view->SetTimer(kRotationTimer, kRotationIntervalMs, nullptr);
    binding.WaitForSwaps(kWarmUpFrames);
    const double cpu = ProcessUsage::CpuSeconds();
    const double mainThreadCpu = ProcessUsage::ThreadCpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    binding.WaitForSwaps(frames);
    std::printf("frames %ld\ncpu_seconds %.4f\nmain_thread_cpu_seconds %.4f\nwall_seconds %.4f\n", frames,
                ProcessUsage::CpuSeconds() - cpu, ProcessUsage::ThreadCpuSeconds() - mainThreadCpu,
                ProcessUsage::MonotonicSeconds() - wall);
    return 0;
}

// Five views turning, the newest document window maximised over the other four.
int Maximised(BenchSubject& windows, int seconds)
{
    OpenWindowsUpTo(windows, 5);
    MainFrame()->MDIGetActive()->m_hWnd->showMaximized();
    windows.StartRotation();
    RunEventLoopFor(1000);
    const Stretch stretch = Measure(windows, seconds * 1000);
    std::printf("windows %d\nframes_per_second %.1f\ncores %.3f\n", windows.WindowCount(), stretch.framesPerSecond,
                stretch.cores);
    return 0;
}

// One view turning while the main window is minimised, after a stretch in sight: its frames
// (none, where the compositor shows none) and its ticks.
int Minimised(ProgramWindows& windows, int seconds)
{
    windows.StartRotation();
    RunEventLoopFor(1000);
    const Stretch visible = Measure(windows, 2000);
    MainFrame()->m_hWnd->showMinimized();
    RunEventLoopFor(1000);
    const long ticks = windows.TicksPerWindow().front();
    const double wall = ProcessUsage::MonotonicSeconds();
    const Stretch minimised = Measure(windows, seconds * 1000);
    const double elapsed = ProcessUsage::MonotonicSeconds() - wall;
    std::printf("visible_frames_per_second %.1f\nminimised_frames_per_second %.1f\nminimised_ticks_per_second %.1f\n"
                "minimised_cores %.3f\n",
                visible.framesPerSecond, minimised.framesPerSecond,
                double(windows.TicksPerWindow().front() - ticks) / elapsed, minimised.cores);
    return 0;
}

// Views turning side by side, every one in sight: the main window takes the screen and its
// document windows are tiled. Prints the size of each view (the reference's windows take them)
// and, over the measured stretch, the frames of all views together, each view's ticks and its
// share of the frames.
int Saturated(ProgramWindows& windows, int count, int seconds)
{
    QWidget* main = MainFrame()->m_hWnd;
    main->setGeometry(main->screen()->availableGeometry());
    OpenWindowsUpTo(windows, count);
    MainFrame()->ExecuteCommand(ID_WINDOW_TILE_HORZ);
    RunEventLoopFor(500);
    std::printf("view_sizes");
    for (CMDIChildWnd* frame : MainFrame()->DocumentWindows()) {
        const QWidget* view = RenderViewOf(frame)->m_hWnd;
        std::printf(" %dx%d", view->width(), view->height());
    }
    std::printf("\n");
    windows.StartRotation();
    RunEventLoopFor(1000);
    const std::vector<long> ticksBefore = windows.TicksPerWindow();
    const std::vector<long> paintsBefore = windows.PaintsPerWindow();
    const long frames = windows.Frames();
    const double cpu = ProcessUsage::CpuSeconds();
    const double mainThreadCpu = ProcessUsage::ThreadCpuSeconds();
    const double wall = ProcessUsage::MonotonicSeconds();
    RunEventLoopFor(seconds * 1000);
    const double elapsed = ProcessUsage::MonotonicSeconds() - wall;
    const std::vector<long> ticksAfter = windows.TicksPerWindow();
    const std::vector<long> paintsAfter = windows.PaintsPerWindow();
    std::vector<double> ticks;
    std::vector<double> paints;
    for (std::size_t i = 0; i < ticksAfter.size(); ++i) {
        ticks.push_back(double(ticksAfter[i] - ticksBefore[i]) / elapsed);
        paints.push_back(double(paintsAfter[i] - paintsBefore[i]) / elapsed);
    }
    if (ticks.empty()) {
        std::fprintf(stderr, "no view turned\n");
        return 1;
    }
    PrintSaturatedReport(ticks, paints, double(windows.Frames() - frames) / elapsed,
                         (ProcessUsage::CpuSeconds() - cpu) / elapsed,
                         (ProcessUsage::ThreadCpuSeconds() - mainThreadCpu) / elapsed);
    return 0;
}

// Resident memory before `count` more document windows open, with them, and once they have all
// closed again one after the other, as a user closes them, and the processor time of the
// seconds after that.
int GivenBack(ProgramWindows& windows, int count)
{
    RunEventLoopFor(2000);
    const long before = ProcessUsage::ResidentKb();
    OpenWindowsUpTo(windows, windows.WindowCount() + count);
    const long open = ProcessUsage::ResidentKb();
    const std::vector<CMDIChildWnd*> opened = MainFrame()->DocumentWindows();
    for (auto frame = opened.begin() + 1; frame != opened.end(); ++frame) {
        (*frame)->SendMessage(WM_CLOSE);
        RunEventLoopFor(0);
    }
    // Deferred deletions, and whatever the program does once the last window has gone.
    RunEventLoopFor(3000);
    const long after = ProcessUsage::ResidentKb();
    const double cpu = ProcessUsage::CpuSeconds();
    RunEventLoopFor(3000);
    std::printf("windows_opened_and_closed %d\nrss_kb_before %ld\nrss_kb_open %ld\nrss_kb_after %ld\n"
                "after_over_before %.3f\ncpu_seconds_idle_after %.4f\n",
                int(opened.size()) - 1, before, open, after, double(after) / double(before),
                ProcessUsage::CpuSeconds() - cpu);
    return 0;
}

// As Saturated, with every frame of the views costing `extra` more.
int Costly(SwapCountingBinding& binding, ProgramWindows& windows, int count, std::chrono::microseconds extra,
           int seconds)
{
    binding.SetExtraCost(extra);
    return Saturated(windows, count, seconds);
}

} // namespace

int main(int argc, char** argv)
{
    // The program sees no arguments of the benchmark: it starts with a new document, as bare.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    int programArgc = 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(programArgc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    CColorDialog::ResetCustomColors();
    // Installed for the run.
    SwapCountingBinding binding;
    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    RunEventLoopFor(500);
    ProgramWindows windows(binding);
    const QString mode = arguments.value(0);
    const int result = mode == QLatin1String("frames")
        ? FrameCost(binding, arguments.value(1, QStringLiteral("500")).toLong())
        : mode == QLatin1String("view-size") ? ViewSize()
        : mode == QLatin1String("maximised") ? Maximised(windows, arguments.value(1, QStringLiteral("3")).toInt())
        : mode == QLatin1String("minimised") ? Minimised(windows, arguments.value(1, QStringLiteral("3")).toInt())
        : mode == QLatin1String("saturated")
        ? Saturated(windows, arguments.value(1, QStringLiteral("20")).toInt(),
                    arguments.value(2, QStringLiteral("5")).toInt())
        : mode == QLatin1String("given-back") ? GivenBack(windows, arguments.value(1, QStringLiteral("100")).toInt())
        : mode == QLatin1String("costly")
        ? Costly(binding, windows, arguments.value(1, QStringLiteral("10")).toInt(),
                 std::chrono::microseconds(arguments.value(2, QStringLiteral("4000")).toLong()),
                 arguments.value(3, QStringLiteral("5")).toInt())
                                             : RunBenchMode(windows, arguments);
    MainFrame()->SendMessage(WM_CLOSE);
    RunEventLoopFor(100);
    theApp.ExitInstance();
    return result;
}
