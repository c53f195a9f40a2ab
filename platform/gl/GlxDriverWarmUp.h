#pragma once

// Xlib's display; its header comes after Qt's in every file.
typedef struct _XDisplay Display;

#include <thread>

// Opens the binding's GLX connection and loads its GL driver on a thread of its own while the
// caller goes on building windows. The first GLX request on a connection loads the driver and
// converts every framebuffer configuration of the server, about half of the program's start;
// done here, it overlaps with laying out the main window. The binding takes the connection when
// it first needs one (TakeConnectionFor), waiting for the thread, so the connection is never
// used by two threads at once.
class GlxDriverWarmUp {
public:
    // Starts when the application has an X11 display; does nothing otherwise.
    GlxDriverWarmUp();
    // Waits for the thread; the binding takes the connection if it has none yet.
    ~GlxDriverWarmUp();
    GlxDriverWarmUp(const GlxDriverWarmUp&) = delete;
    GlxDriverWarmUp& operator=(const GlxDriverWarmUp&) = delete;

    // The connection that a running warm-up opened for Qt's display `qtDisplay`, once its
    // driver is loaded; null when there is none (or it has no GLX). The caller owns it.
    static Display* TakeConnectionFor(Display* qtDisplay);

private:
    void Wait();

    static inline GlxDriverWarmUp* s_running = nullptr;
    Display* m_qtDisplay = nullptr;
    Display* m_connection = nullptr;
    std::thread m_thread;
};
