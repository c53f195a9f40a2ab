#include "GlxDriverWarmUp.h"

#include <QGuiApplication>

#include <GL/glx.h>

GlxDriverWarmUp::GlxDriverWarmUp()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    m_thread = std::thread([display] {
        int errorBase = 0;
        int eventBase = 0;
        if (!glXQueryExtension(display, &errorBase, &eventBase))
            return;
        int count = 0;
        if (GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count))
            XFree(configs);
    });
    s_running = this;
}

GlxDriverWarmUp::~GlxDriverWarmUp()
{
    Wait();
}

void GlxDriverWarmUp::WaitForAny()
{
    if (s_running)
        s_running->Wait();
}

void GlxDriverWarmUp::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
    if (s_running == this)
        s_running = nullptr;
}
