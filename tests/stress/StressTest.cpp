#include "support/DocumentWindowFixture.h"
#include "support/ForwardingBinding.h"
#include "support/PaintCounter.h"

#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "view/RenderView.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <malloc.h>
#include <set>

namespace {

// Counts the rendering contexts that exist and refuses new ones once `limit` of them do, as a
// display out of resources would. Remembers the surfaces that presented a frame.
class ContextLimit : public ForwardingBinding {
public:
    explicit ContextLimit(int limit = INT_MAX) : m_limit(limit) {}

    HGLRC CreateContext(HDC hdc) override
    {
        if (live >= m_limit) {
            ++refused;
            return nullptr;
        }
        HGLRC context = ForwardingBinding::CreateContext(hdc);
        if (context)
            peak = std::max(peak, ++live);
        else
            ++failed;
        return context;
    }
    BOOL DeleteContext(HGLRC hglrc) override
    {
        --live;
        return ForwardingBinding::DeleteContext(hglrc);
    }
    BOOL SwapBuffers(HDC hdc) override
    {
        ++swaps;
        presented.insert(hdc);
        return ForwardingBinding::SwapBuffers(hdc);
    }

    int live = 0;
    int peak = 0;
    int refused = 0;
    // Contexts that the real binding could not make.
    int failed = 0;
    int swaps = 0;
    std::set<HDC> presented;

private:
    int m_limit;
};

// What the process holds, in KiB, once free heap has gone back to the system: resident memory and
// the heap in use.
struct MemoryUse {
    long resident = 0;
    long heap = 0;
};

// VmRSS, in KiB.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression line(QStringLiteral("^VmRSS:\\s*(\\d+) kB"), QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toLong();
}

MemoryUse Measure()
{
    malloc_trim(0);
    MemoryUse use;
    const struct mallinfo2 heap = mallinfo2();
    use.heap = long((heap.uordblks + heap.hblkhd) / 1024);
    use.resident = ResidentKb();
    return use;
}

bool IsUniform(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

class Stress : public DocumentWindowFixture {
protected:
    // Runs File New and, when the new view has a context, waits until a frame is presented.
    CMDIChildWnd* OpenWindow(const ContextLimit& contexts)
    {
        const int swaps = contexts.swaps;
        MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        CMDIChildWnd* window = ActiveDocumentWindow();
        if (const CRenderView* view = RenderViewOf(window); view && view->m_hContext) {
            EXPECT_TRUE(WaitUntil([&] { return contexts.swaps > swaps; })) << "the new view never drew";
        }
        return window;
    }
    void Close(CMDIChildWnd* frame)
    {
        frame->SendMessage(WM_CLOSE);
        Pump();
    }
};

} // namespace

TEST_F(Stress, WindowsOpenedAndClosedInTurnLeaveNoMemoryOrContextsBehind)
{
    constexpr int kWarmUp = 20;
    constexpr int kCycles = 200;
    ContextLimit contexts;
    StartApp();
    ASSERT_EQ(contexts.live, 1) << "the start-up window's view";

    QElapsedTimer clock;
    clock.start();
    MemoryUse afterWarmUp;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kWarmUp)
            afterWarmUp = Measure();
        const int swaps = contexts.swaps;
        CMDIChildWnd* frame = OpenWindow(contexts);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(contexts.live, 2);
        ASSERT_GT(contexts.swaps, swaps) << "the new view draws";
        Close(frame);
        ASSERT_EQ(contexts.live, 1) << "cycle " << cycle;
        ASSERT_EQ(DocumentWindows().size(), 1u);
    }
    const MemoryUse atEnd = Measure();
    std::printf("after %d and %d windows: VmRSS %ld and %ld KiB (%+ld), heap %ld and %ld KiB (%+ld); "
                "peak contexts %d; %lld ms\n",
                kWarmUp, kCycles, afterWarmUp.resident, atEnd.resident, atEnd.resident - afterWarmUp.resident,
                afterWarmUp.heap, atEnd.heap, atEnd.heap - afterWarmUp.heap, contexts.peak, clock.elapsed());
    EXPECT_EQ(contexts.peak, 2);
    EXPECT_EQ(contexts.failed, 0);
#ifndef __SANITIZE_ADDRESS__
    // Level use stays within about 100 KiB of heap and 1.1 MiB resident here, both after warm-up.
    // Leftovers of 8.5 KiB a window (one icon's scaled copies in Qt's pixmap cache) add 1.5 MiB of
    // heap and 2.7 MiB resident over the 180 measured windows.
    EXPECT_LT(atEnd.heap - afterWarmUp.heap, 512) << "heap grows with every window";
    EXPECT_LT(atEnd.resident - afterWarmUp.resident, 2048) << "resident memory grows with every window";
#endif
    EXPECT_EQ(ExitApp(), 0);
    EXPECT_EQ(contexts.live, 0);
}

TEST_F(Stress, ABurstOfClosedWindowsGivesTheirMemoryBack)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    constexpr int kWindows = 20;
    ContextLimit contexts;
    StartApp();
    // From what this process holds with nothing left free in the allocator.
    const long before = Measure().resident;
    for (int window = 0; window < kWindows; ++window)
        ASSERT_NE(OpenWindow(contexts), nullptr);
    const long open = ResidentKb();
    for (CMDIChildWnd* frame : DocumentWindows())
        Close(frame);
    ASSERT_TRUE(DocumentWindows().empty());
    long after = 0;
    EXPECT_TRUE(WaitUntil([&] { return (after = ResidentKb()) * 4 <= before * 5; }))
        << "VmRSS " << before << " KiB before, " << open << " KiB with " << kWindows << " windows, " << after
        << " KiB once they have closed";
    EXPECT_EQ(ExitApp(), 0);
}

TEST_F(Stress, HundredWindowsWithContextsRefusedBeyondTenStayBlankAndTheProgramKeepsWorking)
{
    constexpr int kLimit = 10;
    constexpr int kWindows = 100;
    ContextLimit contexts(kLimit);
    StartApp();
    QElapsedTimer clock;
    clock.start();
    for (int window = 1; window < kWindows; ++window)
        ASSERT_NE(OpenWindow(contexts), nullptr);
    Pump();
    std::printf("%d windows open in %lld ms\n", kWindows, clock.elapsed());
    ASSERT_EQ(DocumentWindows().size(), size_t(kWindows));
    EXPECT_EQ(contexts.live, kLimit);
    EXPECT_EQ(contexts.refused, kWindows - kLimit);

    int blank = 0;
    for (CMDIChildWnd* frame : DocumentWindows()) {
        CRenderView* view = RenderViewOf(frame);
        ASSERT_NE(view, nullptr);
        if (!view->m_hContext) {
            ++blank;
            EXPECT_FALSE(view->MakeContextCurrent());
        }
    }
    EXPECT_EQ(blank, kWindows - kLimit);
    EXPECT_EQ(contexts.presented.size(), size_t(kLimit)) << "only views with a context draw";

    // A view without a context presents nothing when asked to paint (its window keeps whatever the
    // server last showed there); the first window's, brought to the top, still draws the sphere.
    CRenderView* refusedView = RenderViewOf();
    ASSERT_EQ(refusedView->m_hContext, nullptr);
    const int swapsBefore = contexts.swaps;
    {
        const PaintCounter paints(refusedView->m_hWnd);
        refusedView->Invalidate(FALSE);
        EXPECT_TRUE(WaitUntil([&] { return paints.Count() > 0; })) << "the view was never asked to paint";
    }
    EXPECT_EQ(contexts.swaps, swapsBefore);
    CMDIChildWnd* first = DocumentWindows().front();
    MainFrame()->MDIActivate(first);
    CRenderView* drawingView = RenderViewOf(first);
    ASSERT_NE(drawingView->m_hContext, nullptr);
    drawingView->Invalidate(FALSE);
    ASSERT_TRUE(WaitForPaint(drawingView));
    EXPECT_FALSE(IsUniform(Grab(drawingView->m_hWnd)));

    // New windows, window commands and closing all go on.
    MainFrame()->MDIActivate(refusedView->GetParentFrame());
    Pump();
    MainFrame()->ExecuteCommand(ID_WINDOW_NEW);
    MainFrame()->ExecuteCommand(ID_WINDOW_CASCADE);
    MainFrame()->ExecuteCommand(ID_WINDOW_TILE_HORZ);
    ASSERT_NE(OpenWindow(contexts), nullptr);
    Pump();
    EXPECT_EQ(DocumentWindows().size(), size_t(kWindows + 2));
    EXPECT_EQ(contexts.refused, kWindows - kLimit + 2);
    for (CMDIChildWnd* frame : DocumentWindows())
        if (RenderViewOf(frame)->m_hContext)
            Close(frame);
    EXPECT_EQ(contexts.live, 0);
    const int swaps = contexts.swaps;
    CMDIChildWnd* renewed = OpenWindow(contexts);
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(RenderViewOf(renewed)->m_hContext, nullptr) << "a freed context slot is used again";
    EXPECT_GT(contexts.swaps, swaps);
    for (CMDIChildWnd* frame : DocumentWindows())
        Close(frame);
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(contexts.live, 0);
    std::printf("all done in %lld ms\n", clock.elapsed());
    EXPECT_EQ(ExitApp(), 0);
}

// Whatever the display's own limit is, every window opens, each view has a context or stays
// blank, and all of them close again.
TEST_F(Stress, HundredWindowsOnTheRealDisplay)
{
    constexpr int kWindows = 100;
    ContextLimit contexts;
    StartApp();
    QElapsedTimer clock;
    clock.start();
    for (int window = 1; window < kWindows; ++window)
        ASSERT_NE(OpenWindow(contexts), nullptr);
    Pump();
    std::printf("%d windows: %d contexts, %d refused by the display, %d surfaces presented; %lld ms\n",
                kWindows, contexts.live, contexts.failed, int(contexts.presented.size()), clock.elapsed());
    ASSERT_EQ(DocumentWindows().size(), size_t(kWindows));
    EXPECT_EQ(contexts.live + contexts.failed, kWindows);
    for (CMDIChildWnd* frame : DocumentWindows())
        Close(frame);
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(contexts.live, 0);
    EXPECT_EQ(ExitApp(), 0);
}
