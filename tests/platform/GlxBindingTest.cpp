/*
 * Runs the binding's WGL-style calls against a live X display, from taking a drawing surface to
 * choosing a pixel format, making a context current and swapping buffers. A context needs a format
 * set on its surface first, so the tests take the surface, set the format, create the context and
 * then make it current; the fixture's teardown undoes this in reverse. Two library functions are
 * replaced by counting versions, and tests compare a counter before and after the calls they
 * measure. The ranking of formats is tested apart, on descriptors made by hand. The display
 * without GLX needs another X server, so that test starts this program again as a child process.
 */
#include "GlView.h"
#include "ProgramPixelRequest.h"

#include "platform/gl/GlBinding.h"
#include "platform/gl/PixelFormatChoice.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <dlfcn.h>

// Every XSync of the test program, the binding's among them: the binding is linked in.
long xSyncCalls = 0;

// Stands in front of the X library's function for code linked into this program: it counts the
// call, then passes the arguments and the result through unchanged.
extern "C" int XSync(Display* display, Bool discard)
{
    using Sync = int (*)(Display*, Bool);
    // RTLD_NEXT finds the definition that comes after this one in the search order, which is the
    // library's. An ordinary lookup could find this function again and recurse without end. The
    // static keeps the address after the first call.
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "XSync"));
    ++xSyncCalls;
    return real(display, discard);
}

// Every listing of a screen's framebuffer configurations, the binding's among them.
long configListings = 0;

// Counts and forwards in the same way as XSync above. The array comes straight from the library,
// so the caller still frees it with XFree.
extern "C" GLXFBConfig* glXGetFBConfigs(Display* display, int screen, int* count)
{
    using List = GLXFBConfig* (*)(Display*, int, int*);
    static const auto real = reinterpret_cast<List>(dlsym(RTLD_NEXT, "glXGetFBConfigs"));
    ++configListings;
    return real(display, screen, count);
}

namespace {

// Edge length of the frames and of the views that fill them. The colour checks read the pixel at
// half of it, 32, well away from any border.
constexpr int viewSize = 64;

// Qt's own connection to the X server. It needs a running application on the xcb platform, since
// nativeInterface() gives null on another one.
Display* X11Display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Reads from whichever context is current, so the view's own must be current first. Call it before
// SwapBuffers: the contents of the back buffer are undefined after a swap.
QColor BackBufferCentre()
{
    // Zeroed so that a read that fails gives black, which is neither of the colours the test
    // draws.
    GLubyte rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(viewSize / 2, viewSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return QColor(rgba[0], rgba[1], rgba[2]);
}

// Shows what reached the window after a swap, where BackBufferCentre shows what was drawn before
// it. The pixels are grabbed from the screen, so another window on top would appear in the result.
QColor OnScreenCentre(QWidget* view)
{
    const QImage shown = view->screen()->grabWindow(view->winId()).toImage();
    return shown.pixelColor(viewSize / 2, viewSize / 2);
}

// A view filling a frame window of its own.
struct ShownView {
    // Owns the view as its Qt parent: resetting the frame deletes the view and its window too.
    std::unique_ptr<QWidget> frame;
    // Turns null by itself when the frame deletes the view, so that TearDown does not pass on a
    // dangling pointer.
    QPointer<GlView> view;
    // Stays set after the view is gone, which lets a test go on using the surface of a dead
    // window. TearDown releases it.
    HDC dc = nullptr;
};

class GlxBindingTest : public testing::Test {
protected:
    // Shown beside the views opened before, its drawing surface taken before it shows.
    ShownView& OpenView()
    {
        // Tests hold the returned reference while they open another view. A deque keeps references
        // to its elements valid when one is added at the end; a vector could move them.
        ShownView& shown = views_.emplace_back();
        shown.frame = std::make_unique<QWidget>();
        // The new view is already counted, so the first frame stands at x = 20 + 100 * 1 = 120 and
        // the second at 220. Being 64 wide, they leave 36 pixels between them and do not cover
        // each other when grabbed.
        shown.frame->setGeometry(20 + 100 * int(views_.size()), 20, viewSize, viewSize);
        shown.view = new GlView(shown.frame.get());
        shown.view->setGeometry(0, 0, viewSize, viewSize);
        shown.dc = GetDC(shown.view);
        shown.frame->show();
        // An expectation rather than an assertion, because gtest's ASSERT macros work only in
        // functions that return void. OwnedContext below does the same.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.frame.get()));
        EXPECT_NE(shown.dc, nullptr);
        return shown;
    }

    // A context in the format the program chooses, deleted with the fixture.
    HGLRC OwnedContext(HDC dc)
    {
        // Without a format, wglCreateContext fails. If no format can be chosen, the index is 0,
        // which SetPixelFormat refuses, so the failure is reported here already.
        EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &programRequest), &programRequest));
        HGLRC context = wglCreateContext(dc);
        // A null context is kept as well; wglDeleteContext answers false for it and TearDown
        // ignores the answer.
        contexts_.push_back(context);
        return context;
    }

    void TearDown() override
    {
        // The current context is let go before the contexts are deleted, and the surfaces are
        // released last, while the frames that still exist are alive. The frames go afterwards,
        // with the members of the fixture.
        wglMakeCurrent(nullptr, nullptr);
        for (HGLRC context : contexts_)
            wglDeleteContext(context);
        for (ShownView& shown : views_)
            ReleaseDC(shown.view, shown.dc);
    }

private:
    std::deque<ShownView> views_;
    std::vector<HGLRC> contexts_;
};

TEST_F(GlxBindingTest, ChoosesDoubleBufferedRgbaWithDepthAndStencilForTheProgramsRequest)
{
    HDC dc = OpenView().dc;
    const int chosen = ChoosePixelFormat(dc, &programRequest);
    // Formats are numbered from 1, so 0 is free to mean that none was found.
    ASSERT_GT(chosen, 0);

    PIXELFORMATDESCRIPTOR format;
    // Fills the descriptor with a pattern so that a field the call forgets to write stands out:
    // bReserved would read 171 instead of 0.
    std::memset(&format, 0xAB, sizeof format);
    ASSERT_GT(DescribePixelFormat(dc, chosen, sizeof format, &format), 0);
    EXPECT_EQ(format.nSize, sizeof format);
    EXPECT_EQ(format.nVersion, 1);
    const DWORD required = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(format.dwFlags & required, required);
    EXPECT_EQ(format.iPixelType, PFD_TYPE_RGBA);
    // Xvfb's 24-bit TrueColor visual: red 0xff0000, green 0xff00, blue 0xff.
    EXPECT_EQ(format.cColorBits, 24);
    EXPECT_EQ(format.cRedBits, 8);
    EXPECT_EQ(format.cRedShift, 16);
    EXPECT_EQ(format.cGreenBits, 8);
    EXPECT_EQ(format.cGreenShift, 8);
    EXPECT_EQ(format.cBlueBits, 8);
    EXPECT_EQ(format.cBlueShift, 0);
    // Alpha lies above the 24 colour bits, so its shift is 24; a format without alpha bits reports
    // 0.
    EXPECT_EQ(format.cAlphaShift, format.cAlphaBits ? 24 : 0);
    // Lower bounds only, since the driver may offer more depth or stencil bits.
    EXPECT_GE(format.cDepthBits, 16);
    EXPECT_GE(format.cStencilBits, 8);
    EXPECT_EQ(format.iLayerType, PFD_MAIN_PLANE);
    EXPECT_EQ(format.bReserved, 0);
    EXPECT_EQ(format.dwLayerMask, 0u);
    EXPECT_EQ(format.dwVisibleMask, 0u);
    EXPECT_EQ(format.dwDamageMask, 0u);
}

// Native ancestors let X stack overlapping document windows above the views inside them.
TEST(GlxBinding, MakesTheViewAndItsAncestorsNativeWindows)
{
    QWidget frame;
    auto* documentWindow = new QWidget(&frame);
    auto* view = new GlView(documentWindow);
    HDC dc = GetDC(view);
    ASSERT_NE(dc, nullptr);
    // internalWinId() only reports a native window that exists already. winId() would create one,
    // and the test would then pass whatever GetDC did.
    EXPECT_NE(view->internalWinId(), 0u);
    EXPECT_NE(documentWindow->internalWinId(), 0u);
    ReleaseDC(view, dc);
}

TEST_F(GlxBindingTest, DescribesEveryFormatAndNothingElse)
{
    HDC dc = OpenView().dc;
    // With a null descriptor the call still returns the number of formats, which is also the
    // highest valid index.
    const int count = DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    ASSERT_GE(count, 1);
    for (int index = 1; index <= count; ++index) {
        PIXELFORMATDESCRIPTOR format{};
        ASSERT_EQ(DescribePixelFormat(dc, index, sizeof format, &format), count) << index;
        EXPECT_EQ(format.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL),
                  PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL) << index;
        // Alpha is left out of the colour bits: 8 + 8 + 8 gives 24 even when the format has alpha
        // bits besides.
        EXPECT_EQ(format.cColorBits, format.cRedBits + format.cGreenBits + format.cBlueBits)
            << index;
    }

    // The descriptor takes 40 bytes. The first three rows have the right size and an index just
    // outside 1 to count or below zero; the last two have a valid index but too few bytes, 39
    // being short by one.
    const struct {
        int index;
        UINT bytes;
    } invalid[] = {{0, 40}, {-1, 40}, {count + 1, 40}, {1, 39}, {1, 0}};
    for (const auto& [index, bytes] : invalid) {
        PIXELFORMATDESCRIPTOR format{};
        EXPECT_EQ(DescribePixelFormat(dc, index, bytes, &format), 0) << index << " " << bytes;
        // The size field is still the zero it started with, so a refused call has not begun to
        // fill in the descriptor.
        EXPECT_EQ(format.nSize, 0) << index << " " << bytes;
    }
    EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr), 0);
}

TEST_F(GlxBindingTest, ChoosesOnlyFormatsThatMeetTheRequestsRequirements)
{
    HDC dc = OpenView().dc;
    const DWORD window = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    const struct {
        const char* name;
        DWORD flags;
        BYTE pixelType;
        // True where a format must be found. False allows for none, but a format that is returned
        // all the same still has to pass the checks below.
        bool windowHasOne;
    } cases[] = {
        {"double buffered, any stereo", window | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE,
         PFD_TYPE_RGBA, true},
        {"any buffering, mono", window | PFD_DOUBLEBUFFER_DONTCARE, PFD_TYPE_RGBA, true},
        {"single buffered, mono", window, PFD_TYPE_RGBA, false},
        {"double buffered, stereo", window | PFD_DOUBLEBUFFER | PFD_STEREO, PFD_TYPE_RGBA, false},
        {"bitmap", window | PFD_DRAW_TO_BITMAP | PFD_DOUBLEBUFFER_DONTCARE, PFD_TYPE_RGBA, false},
        {"colour index", window | PFD_DOUBLEBUFFER_DONTCARE, PFD_TYPE_COLORINDEX, false},
    };
    for (const auto& c : cases) {
        PIXELFORMATDESCRIPTOR request = programRequest;
        request.dwFlags = c.flags;
        request.iPixelType = c.pixelType;
        const int chosen = ChoosePixelFormat(dc, &request);
        if (c.windowHasOne) {
            EXPECT_GT(chosen, 0) << c.name;
        }
        if (chosen == 0)
            continue;
        PIXELFORMATDESCRIPTOR format{};
        ASSERT_GT(DescribePixelFormat(dc, chosen, sizeof format, &format), 0) << c.name;
        EXPECT_EQ(format.iPixelType, c.pixelType) << c.name;
        // The flags that a format must have when they are asked for. It may have further ones,
        // hence the mask before comparing.
        const DWORD asked =
            c.flags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL);
        EXPECT_EQ(format.dwFlags & asked, asked) << c.name;
        // Unless the request says it does not care, leaving out PFD_DOUBLEBUFFER asks for single
        // buffering. For "single buffered, mono" the right side is 0, so a double buffered format
        // would fail here.
        if (!(c.flags & PFD_DOUBLEBUFFER_DONTCARE)) {
            EXPECT_EQ(format.dwFlags & PFD_DOUBLEBUFFER, c.flags & PFD_DOUBLEBUFFER) << c.name;
        }
        // Stereo follows the same rule: "any buffering, mono" leaves both stereo flags out, so a
        // stereo format would be wrong for it.
        if (!(c.flags & PFD_STEREO_DONTCARE)) {
            EXPECT_EQ(format.dwFlags & PFD_STEREO, c.flags & PFD_STEREO) << c.name;
        }
    }
    EXPECT_EQ(ChoosePixelFormat(nullptr, &programRequest), 0);
}

// Makes both the formats on offer and the requests in the ranking test, so the two differ only in
// the values passed. Fields that are not set here stay zero.
PIXELFORMATDESCRIPTOR Format(DWORD buffering, BYTE depth, BYTE stencil, BYTE accum)
{
    PIXELFORMATDESCRIPTOR format{};
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | buffering;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = depth;
    format.cStencilBits = stencil;
    format.cAccumBits = accum;
    return format;
}

// GLX gives a window one format per visual on Mesa, so the ranking is checked on its own.
TEST(ClosestPixelFormat, PrefersWhatLacksLeastThenWhatSparesLeastThenTheFirst)
{
    // The answer is a position counted from 1, so the last of these is 5.
    const PIXELFORMATDESCRIPTOR formats[] = {
        Format(PFD_DOUBLEBUFFER, 16, 0, 0),
        Format(PFD_DOUBLEBUFFER, 24, 8, 0),
        Format(PFD_DOUBLEBUFFER, 24, 8, 64),
        Format(0, 24, 8, 0),
        Format(PFD_DOUBLEBUFFER, 32, 8, 0),
    };
    // For 32 depth and 16 stencil bits, the second format lacks 8 + 8 = 16 bits and the fifth only
    // 8 stencil bits, so 5 wins. For a request of no depth at all nothing is lacking, and the
    // first format spares 16 bits where the second spares 24 + 8 = 32. When buffering does not
    // matter, the second and fourth fit equally well, and the earlier one is taken.
    const struct {
        DWORD flags;
        BYTE depth;
        BYTE stencil;
        BYTE accum;
        int closest;
    } cases[] = {
        {PFD_DOUBLEBUFFER, 24, 8, 0, 2},  // exact, over more accumulation or depth to spare
        {PFD_DOUBLEBUFFER, 32, 8, 64, 3}, // lacks 8 depth bits rather than 64 accumulation bits
        {PFD_DOUBLEBUFFER, 16, 0, 0, 1},
        {PFD_DOUBLEBUFFER, 0, 0, 0, 1},   // the least to spare
        {PFD_DOUBLEBUFFER, 32, 16, 0, 5},
        {PFD_DOUBLEBUFFER, 32, 0, 0, 5},  // meets the depth asked, though it spares stencil bits
        {0, 24, 8, 0, 4},                 // single buffering as asked
        {PFD_DOUBLEBUFFER_DONTCARE, 24, 8, 0, 2},
    };
    for (const auto& c : cases) {
        const PIXELFORMATDESCRIPTOR request = Format(c.flags, c.depth, c.stencil, c.accum);
        // The bytes are cast to int for the message because a stream would print them as
        // characters.
        EXPECT_EQ(ClosestPixelFormat(formats, request), c.closest)
            << c.flags << " depth " << int(c.depth) << " stencil " << int(c.stencil)
            << " accum " << int(c.accum);
    }

    // Apart from the pixel type this equals the second format exactly, so the type alone must rule
    // it out.
    PIXELFORMATDESCRIPTOR colourIndex = Format(PFD_DOUBLEBUFFER, 24, 8, 0);
    colourIndex.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(ClosestPixelFormat(formats, colourIndex), 0);
    EXPECT_EQ(ClosestPixelFormat({}, programRequest), 0);
}

TEST_F(GlxBindingTest, SetsAFormatInRangeAndTheSameOneAgain)
{
    HDC dc = OpenView().dc;
    const int count = DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr);
    const int chosen = ChoosePixelFormat(dc, &programRequest);
    ASSERT_GT(chosen, 0);

    EXPECT_FALSE(SetPixelFormat(dc, 0, &programRequest));
    EXPECT_FALSE(SetPixelFormat(dc, count + 1, &programRequest));
    // The two refused calls above must not have left a format behind on the surface.
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no format set yet";

    EXPECT_TRUE(SetPixelFormat(dc, chosen, &programRequest));
    EXPECT_TRUE(SetPixelFormat(dc, chosen, &programRequest));
    // A surface that has its format still refuses an index out of range.
    EXPECT_FALSE(SetPixelFormat(dc, count + 1, &programRequest));
}

TEST_F(GlxBindingTest, MakesAContextCurrentAndReleasesIt)
{
    HDC dc = OpenView().dc;
    HGLRC context = OwnedContext(dc);
    ASSERT_NE(context, nullptr);

    ASSERT_TRUE(wglMakeCurrent(dc, context));
    EXPECT_EQ(wglGetCurrentContext(), context);
    // glGetString gives null without a current context, so this checks the state of OpenGL itself
    // and not only what the binding reports.
    EXPECT_NE(glGetString(GL_RENDERER), nullptr);

    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(GlxBindingTest, DeletingTheCurrentContextReleasesIt)
{
    HDC dc = OpenView().dc;
    // Done by hand instead of through OwnedContext, which would have TearDown delete the same
    // context a second time.
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &programRequest), &programRequest));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));

    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(wglDeleteContext(nullptr));
}

TEST_F(GlxBindingTest, EachViewDrawsWithItsOwnContextOnItsOwnWindow)
{
    const ShownView& left = OpenView();
    const ShownView& right = OpenView();
    HGLRC leftContext = OwnedContext(left.dc);
    HGLRC rightContext = OwnedContext(right.dc);
    ASSERT_NE(leftContext, nullptr);
    ASSERT_NE(rightContext, nullptr);
    ASSERT_NE(leftContext, rightContext);

    ASSERT_TRUE(wglMakeCurrent(left.dc, leftContext));
    glClearColor(1, 0, 0, 1);
    ASSERT_TRUE(wglMakeCurrent(right.dc, rightContext));
    // The clear colour belongs to a context. The right one has not set its own yet and must still
    // hold OpenGL's initial black, not the red just given to the left.
    GLfloat rightClear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, rightClear);
    EXPECT_EQ(QColor::fromRgbF(rightClear[0], rightClear[1], rightClear[2]), QColor(Qt::black))
        << "the left context's clear colour leaked";
    glClearColor(0, 0, 1, 1);

    const struct {
        const ShownView& shown;
        HGLRC context;
        QColor colour;
    } views[] = {{left, leftContext, Qt::red}, {right, rightContext, Qt::blue}};
    for (const auto& [shown, context, colour] : views) {
        ASSERT_TRUE(wglMakeCurrent(shown.dc, context));
        // No colour is set here: each context must have kept its own while the other was current.
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(BackBufferCentre(), colour);
        EXPECT_TRUE(SwapBuffers(shown.dc));
    }
    // Read only after both swaps, so that a swap that landed on the wrong window would show as a
    // wrong colour.
    for (const auto& [shown, context, colour] : views)
        EXPECT_EQ(OnScreenCentre(shown.view), colour);
}

TEST_F(GlxBindingTest, SwitchingBetweenLiveViewsWaitsForNoRoundTrip)
{
    const ShownView& left = OpenView();
    const ShownView& right = OpenView();
    HGLRC leftContext = OwnedContext(left.dc);
    HGLRC rightContext = OwnedContext(right.dc);
    ASSERT_TRUE(leftContext && rightContext);
    ASSERT_TRUE(wglMakeCurrent(left.dc, leftContext));

    // The counter covers the whole process and opening the views may have raised it, so only the
    // difference counts. The first switch to the right context falls inside the measured part.
    const long syncsBefore = xSyncCalls;
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(wglMakeCurrent(right.dc, rightContext));
        EXPECT_EQ(wglGetCurrentContext(), rightContext);
        ASSERT_TRUE(wglMakeCurrent(left.dc, leftContext));
        EXPECT_EQ(wglGetCurrentContext(), leftContext);
    }
    EXPECT_EQ(xSyncCalls - syncsBefore, 0);
}

TEST_F(GlxBindingTest, ListsTheConfigurationsOfAVisualOnce)
{
    const long listingsBefore = configListings;
    for (int view = 0; view < 3; ++view) {
        // A new view on every pass, and the earlier ones stay open until TearDown. Describing a
        // format, choosing one and creating a context must all manage with a single listing.
        HDC dc = OpenView().dc;
        EXPECT_GT(DescribePixelFormat(dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr), 0);
        EXPECT_NE(OwnedContext(dc), nullptr);
    }
    // None when an earlier test of this process has listed them already.
    EXPECT_LE(configListings - listingsBefore, 1);
}

int errorsSeenByApplication = 0;

// Xlib ignores the returned value. Returning at all matters, as Xlib's default handler ends the
// process on a protocol error.
int CountError(Display*, XErrorEvent*)
{
    ++errorsSeenByApplication;
    return 0;
}

// The program still holds the drawing surface and context of a view whose window is gone.
TEST_F(GlxBindingTest, FailsWithoutXErrorsOnAWindowThatIsGone)
{
    ShownView& shown = OpenView();
    HGLRC context = OwnedContext(shown.dc);
    ASSERT_NE(context, nullptr);
    // Deletes the view and its X window, while the surface and the context stay in the test's
    // hands.
    shown.frame.reset();

    errorsSeenByApplication = 0;
    const XErrorHandler applicationHandler = XSetErrorHandler(&CountError);
    EXPECT_FALSE(wglMakeCurrent(shown.dc, context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(SwapBuffers(shown.dc));
    EXPECT_EQ(DescribePixelFormat(shown.dc, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr), 0);
    EXPECT_EQ(ChoosePixelFormat(shown.dc, &programRequest), 0);
    EXPECT_FALSE(SetPixelFormat(shown.dc, 1, &programRequest));
    EXPECT_EQ(wglCreateContext(shown.dc), nullptr);
    // X reports errors later than the requests that cause them. Waiting for the server here brings
    // in those pending on Qt's connection while CountError is still installed and before the count
    // is read.
    XSync(X11Display(), False);
    XSetErrorHandler(applicationHandler);
    EXPECT_EQ(errorsSeenByApplication, 0);
}

// Runs by itself on a display without GLX, started by the test below.
TEST(DISABLED_WithoutGlx, EveryOperationFails)
{
    int opcode = 0;
    int event = 0;
    int error = 0;
    // Makes sure that the server really lacks GLX; otherwise the failures expected below would
    // prove nothing.
    ASSERT_FALSE(XQueryExtension(X11Display(), "GLX", &opcode, &event, &error));

    GlView view;
    EXPECT_EQ(GetDC(&view), nullptr);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &programRequest), 0);
    EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof(PIXELFORMATDESCRIPTOR), nullptr), 0);
    EXPECT_FALSE(SetPixelFormat(nullptr, 1, &programRequest));
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    // Releasing with two nulls succeeds where GLX exists, as MakesAContextCurrentAndReleasesIt
    // expects, but here even that reports failure.
    EXPECT_FALSE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_FALSE(SwapBuffers(nullptr));
    EXPECT_EQ(ReleaseDC(&view, nullptr), 0);
}

TEST(GlxBinding, FailsQuietlyOnADisplayWithoutGlx)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Added to a copy of this process's environment, so the child keeps everything else it needs
    // to run.
    environment.insert("XVFB_OPTIONS", "-extension GLX");
    child.setProcessEnvironment(environment);
    // gtest skips tests whose names begin with DISABLED_, so the child needs the first flag to run
    // one and the filter to run nothing else.
    child.start(WITH_XVFB, {QCoreApplication::applicationFilePath(),
                            "--gtest_also_run_disabled_tests",
                            "--gtest_filter=DISABLED_WithoutGlx.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = child.readAllStandardOutput();
    const QString errors = child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << errors.toStdString();
    // A filter that matches no test also ends with exit code 0, so the line for the passed test is
    // needed to prove that it ran.
    EXPECT_TRUE(output.contains("[       OK ] DISABLED_WithoutGlx.EveryOperationFails"))
        << output.toStdString();
    // The failures must be quiet too: one warning on standard error from the child fails this
    // test.
    EXPECT_EQ(errors, "") << errors.toStdString();
}

} // namespace
