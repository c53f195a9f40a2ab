// The references of bare freeglut windows drawing the view's scene on 10 ms timers that turn it
// 5 degrees a tick, as a rotating document view does, on the framebuffer format that the view's
// requested pixel format gets.
//   bench_glut_reference FRAMES
//     One window of 800 x 600: the processor time of the process over FRAMES frames after a
//     warm-up.
//   bench_glut_reference saturated SECONDS WIDTHxHEIGHT...
//     One window of each size, side by side in rows across the screen, each on a timer of its
//     own: the frames of all windows together, each window's ticks and its share of the frames
//     over SECONDS after a second of warm-up.
//   bench_glut_reference drag MOVES WIDTHxHEIGHT
//     One window of that size, not turning, dragged with the left button through XTest as
//     bench_program's "drag" drags the view: the delay from each of MOVES moves, one every 50 ms,
//     to the return of the swap that shows the angle it turned to.
#include "DragLatency.h"
#include "PointerDrag.h"
#include "ProcessUsage.h"
#include "ReferenceScene.h"
#include "SaturatedReport.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 50;
constexpr unsigned kTickMs = 10;
constexpr unsigned kSaturatedWarmUpMs = 1000;

// A window of the scene, its turn and what it has counted.
struct SceneWindow {
    int id = 0;
    float angleY = 0.0f;
    long ticks = 0;
    long frames = 0;
};

std::vector<SceneWindow> windows;
int measuredFrames = 500;
double cpuAtStart = 0.0;
double mainThreadCpuAtStart = 0.0;
double wallAtStart = 0.0;

void AddWindow(int x, int y, int width, int height)
{
    glutInitWindowPosition(x, y);
    glutInitWindowSize(width, height);
    windows.push_back({glutCreateWindow("glut reference")});
    ReferenceScene::InitState();
    glutReshapeFunc(ReferenceScene::Resize);
}

SceneWindow& CurrentWindow()
{
    const int id = glutGetWindow();
    return *std::find_if(windows.begin(), windows.end(), [id](const SceneWindow& window) { return window.id == id; });
}

void Tick(int index)
{
    SceneWindow& window = windows[std::size_t(index)];
    window.angleY += 5.0f;
    ++window.ticks;
    glutPostWindowRedisplay(window.id);
    glutTimerFunc(kTickMs, Tick, index);
}

void DrawFrame()
{
    SceneWindow& window = CurrentWindow();
    ReferenceScene::Draw(window.angleY);
    glutSwapBuffers();
    ++window.frames;
}

void StartClocks()
{
    cpuAtStart = ProcessUsage::CpuSeconds();
    mainThreadCpuAtStart = ProcessUsage::ThreadCpuSeconds();
    wallAtStart = ProcessUsage::MonotonicSeconds();
}

void DisplayCounted()
{
    DrawFrame();
    const long frames = windows.front().frames;
    if (frames == kWarmUpFrames) {
        StartClocks();
    } else if (frames == kWarmUpFrames + measuredFrames) {
        std::printf("frames %d\ncpu_seconds %.4f\nmain_thread_cpu_seconds %.4f\nwall_seconds %.4f\n",
                    measuredFrames, ProcessUsage::CpuSeconds() - cpuAtStart,
                    ProcessUsage::ThreadCpuSeconds() - mainThreadCpuAtStart,
                    ProcessUsage::MonotonicSeconds() - wallAtStart);
        std::exit(0);
    }
}

int FrameCost(int frames)
{
    measuredFrames = frames;
    AddWindow(0, 0, 800, 600);
    std::printf("pixel_format color %d alpha %d depth %d stencil %d accum %d\n",
                glutGet(GLUT_WINDOW_RED_SIZE) + glutGet(GLUT_WINDOW_GREEN_SIZE) + glutGet(GLUT_WINDOW_BLUE_SIZE),
                glutGet(GLUT_WINDOW_ALPHA_SIZE), glutGet(GLUT_WINDOW_DEPTH_SIZE), glutGet(GLUT_WINDOW_STENCIL_SIZE),
                glutGet(GLUT_WINDOW_ACCUM_RED_SIZE) + glutGet(GLUT_WINDOW_ACCUM_GREEN_SIZE)
                    + glutGet(GLUT_WINDOW_ACCUM_BLUE_SIZE) + glutGet(GLUT_WINDOW_ACCUM_ALPHA_SIZE));
    glutDisplayFunc(DisplayCounted);
    glutTimerFunc(kTickMs, Tick, 0);
    glutMainLoop();
    return 1;
}

// The ticks and frames of every window when the measured stretch began.
std::vector<SceneWindow> windowsAtStart;

void EndSaturated(int)
{
    const double elapsed = ProcessUsage::MonotonicSeconds() - wallAtStart;
    std::vector<double> ticks;
    std::vector<double> frames;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ticks.push_back(double(windows[i].ticks - windowsAtStart[i].ticks) / elapsed);
        frames.push_back(double(windows[i].frames - windowsAtStart[i].frames) / elapsed);
    }
    PrintSaturatedReport(ticks, frames, std::accumulate(frames.begin(), frames.end(), 0.0),
                         (ProcessUsage::CpuSeconds() - cpuAtStart) / elapsed,
                         (ProcessUsage::ThreadCpuSeconds() - mainThreadCpuAtStart) / elapsed);
    std::exit(0);
}

int measuredSeconds = 5;

void StartSaturated(int)
{
    windowsAtStart = windows;
    StartClocks();
    glutTimerFunc(unsigned(measuredSeconds) * 1000, EndSaturated, 0);
}

int Saturated(int seconds, const std::vector<char*>& sizes)
{
    measuredSeconds = seconds;
    const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const char* size : sizes) {
        int width = 0;
        int height = 0;
        if (std::sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "not a window size: %s\n", size);
            return 2;
        }
        if (x + width > screenWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        AddWindow(x, y, width, height);
        glutDisplayFunc(DrawFrame);
        x += width;
        rowHeight = std::max(rowHeight, height);
    }
    if (windows.empty()) {
        std::fprintf(stderr, "no window size given\n");
        return 2;
    }
    for (std::size_t i = 0; i < windows.size(); ++i)
        glutTimerFunc(kTickMs, Tick, int(i));
    glutTimerFunc(kSaturatedWarmUpMs, StartSaturated, 0);
    glutMainLoop();
    return 1;
}

constexpr float kDegreesPerPixel = 1.0f / 3.0f;
constexpr unsigned kMoveIntervalMs = 50;

// The drag: the pointer's, the angle that its moves turned the window to, and their delays.
struct Drag {
    std::unique_ptr<PointerDrag> pointer;
    std::unique_ptr<DragLatency> latency;
    int lastX = 0;
    float angleY = 0.0f;
    std::size_t moves = 0;
};

Drag drag;

void DragPressed(int button, int state, int x, int)
{
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN)
        drag.lastX = x;
}

void DragMoved(int x, int)
{
    if (drag.latency)
        drag.latency->Delivered(ProcessUsage::MonotonicSeconds());
    drag.angleY += float(x - drag.lastX) * kDegreesPerPixel;
    drag.lastX = x;
    glutPostRedisplay();
}

void DrawDragged()
{
    ReferenceScene::Draw(drag.angleY);
    glutSwapBuffers();
    if (drag.latency)
        drag.latency->Swapped(ProcessUsage::MonotonicSeconds(), drag.angleY);
}

void EndOnceMoved(int)
{
    if (drag.latency->Count() < drag.moves) {
        glutTimerFunc(kMoveIntervalMs, EndOnceMoved, 0);
        return;
    }
    drag.latency->Print();
    drag.pointer.reset();
    std::exit(0);
}

// Presses the button over the middle of the window once it shows.
void StartDrag(int)
{
    drag.pointer = std::make_unique<PointerDrag>(glutGet(GLUT_WINDOW_X) + glutGet(GLUT_WINDOW_WIDTH) / 2,
                                                 glutGet(GLUT_WINDOW_Y) + glutGet(GLUT_WINDOW_HEIGHT) / 2);
    if (!drag.pointer->IsOpen()) {
        std::fprintf(stderr, "no X display for the pointer\n");
        std::exit(1);
    }
    drag.latency = std::make_unique<DragLatency>(*drag.pointer, drag.angleY);
    glutTimerFunc(kMoveIntervalMs, EndOnceMoved, 0);
}

int Dragged(int moves, const char* size)
{
    int width = 0;
    int height = 0;
    if (!size || std::sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "not a window size: %s\n", size ? size : "");
        return 2;
    }
    drag.moves = std::size_t(std::max(moves, 1));
    AddWindow(0, 0, width, height);
    glutDisplayFunc(DrawDragged);
    glutMouseFunc(DragPressed);
    glutMotionFunc(DragMoved);
    glutTimerFunc(kSaturatedWarmUpMs, StartDrag, 0);
    glutMainLoop();
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    // The framebuffer that the view's requested pixel format gets here (the frame cost's output
    // shows both): a stencil buffer beside the depth buffer makes every depth clear dearer.
    glutInitDisplayString("rgba alpha>=8 double depth>=24 stencil>=8");
    if (argc > 1 && std::strcmp(argv[1], "drag") == 0)
        return Dragged(argc > 2 ? std::atoi(argv[2]) : 200, argc > 3 ? argv[3] : nullptr);
    if (argc > 1 && std::strcmp(argv[1], "saturated") == 0)
        return Saturated(argc > 2 ? std::atoi(argv[2]) : 5, std::vector<char*>(argv + std::min(argc, 3), argv + argc));
    return FrameCost(argc > 1 ? std::atoi(argv[1]) : 500);
}
