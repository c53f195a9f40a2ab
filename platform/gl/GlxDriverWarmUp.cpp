#include "GlxDriverWarmUp.h"

#include "GlxConnection.h"

#include <GL/glx.h>

#include <string>
#include <utility>

GlxDriverWarmUp::GlxDriverWarmUp() : m_qtDisplay(GlxConnection::QtDisplay())
{
    if (!m_qtDisplay)
        return;
    m_thread = std::thread([this, name = std::string(DisplayString(m_qtDisplay))] {
        Display* connection = GlxConnection::Open(name.c_str());
        int count = 0;
        if (connection)
            XFree(glXGetFBConfigs(connection, DefaultScreen(connection), &count));
        m_connection = connection;
    });
    s_running = this;
}

GlxDriverWarmUp::~GlxDriverWarmUp()
{
    Wait();
    // A run that made no view hands the connection to the binding all the same, which keeps it to
    // the end of the process: closing it would unload the GL driver while the application still
    // runs, and the driver's one-time allocations would then lose the globals that hold them.
    if (m_connection && !GlxConnection::Adopt(m_qtDisplay, m_connection))
        XCloseDisplay(m_connection);
}

Display* GlxDriverWarmUp::TakeConnectionFor(Display* qtDisplay)
{
    GlxDriverWarmUp* running = s_running;
    if (!running || running->m_qtDisplay != qtDisplay)
        return nullptr;
    running->Wait();
    return std::exchange(running->m_connection, nullptr);
}

void GlxDriverWarmUp::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
    if (s_running == this)
        s_running = nullptr;
}
