// The frame-cost reference: a bare freeglut window of 800 x 600 that draws the view's scene on a
// 10 ms timer turning it 5 degrees a tick, as a rotating document view does. Measures the
// processor time of the process over a fixed number of frames after a warm-up.
#include "ProcessUsage.h"
#include "ReferenceScene.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWarmUpFrames = 50;
constexpr unsigned kTickMs = 10;

int measuredFrames = 500;
int framesDrawn = 0;
float angleY = 0.0f;
double cpuAtStart = 0.0;
double mainThreadCpuAtStart = 0.0;
double wallAtStart = 0.0;

void Tick(int)
{
    angleY += 5.0f;
    glutPostRedisplay();
    glutTimerFunc(kTickMs, Tick, 0);
}

void Display()
{
    ReferenceScene::Draw(angleY);
    glutSwapBuffers();
    ++framesDrawn;
    if (framesDrawn == kWarmUpFrames) {
        cpuAtStart = ProcessUsage::CpuSeconds();
        mainThreadCpuAtStart = ProcessUsage::ThreadCpuSeconds();
        wallAtStart = ProcessUsage::MonotonicSeconds();
    } else if (framesDrawn == kWarmUpFrames + measuredFrames) {
        std::printf("frames %d\ncpu_seconds %.4f\nmain_thread_cpu_seconds %.4f\nwall_seconds %.4f\n",
                    measuredFrames, ProcessUsage::CpuSeconds() - cpuAtStart,
                    ProcessUsage::ThreadCpuSeconds() - mainThreadCpuAtStart,
                    ProcessUsage::MonotonicSeconds() - wallAtStart);
        std::exit(0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    if (argc > 1)
        measuredFrames = std::atoi(argv[1]);
    // The framebuffer that the view's requested pixel format gets here (the frame's output shows
    // both): a stencil buffer beside the depth buffer makes every depth clear dearer.
    glutInitDisplayString("rgba alpha>=8 double depth>=24 stencil>=8");
    glutInitWindowSize(800, 600);
    glutCreateWindow("glut reference");
    std::printf("pixel_format color %d alpha %d depth %d stencil %d accum %d\n",
                glutGet(GLUT_WINDOW_RED_SIZE) + glutGet(GLUT_WINDOW_GREEN_SIZE) + glutGet(GLUT_WINDOW_BLUE_SIZE),
                glutGet(GLUT_WINDOW_ALPHA_SIZE), glutGet(GLUT_WINDOW_DEPTH_SIZE), glutGet(GLUT_WINDOW_STENCIL_SIZE),
                glutGet(GLUT_WINDOW_ACCUM_RED_SIZE) + glutGet(GLUT_WINDOW_ACCUM_GREEN_SIZE)
                    + glutGet(GLUT_WINDOW_ACCUM_BLUE_SIZE) + glutGet(GLUT_WINDOW_ACCUM_ALPHA_SIZE));
    ReferenceScene::InitState();
    glutReshapeFunc(ReferenceScene::Resize);
    glutDisplayFunc(Display);
    glutTimerFunc(kTickMs, Tick, 0);
    glutMainLoop();
    return 1;
}
