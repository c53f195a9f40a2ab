#pragma once

#include <thread>

// Loads the GL driver for Qt's X11 display on a thread of its own while the caller goes on
// building windows. The first GLX request on a display loads the driver and converts every
// framebuffer configuration of the server, which is about half of the program's start; done
// here, it overlaps with laying out the main window. Every use of GLX on the display waits for
// the warm-up first (WaitForAny), so the two never talk GLX at once. Xlib is thread-safe here:
// libX11 initialises its locks before Qt opens the display.
class GlxDriverWarmUp {
public:
    // Starts when the application has an X11 display with GLX; does nothing otherwise.
    GlxDriverWarmUp();
    // Waits for the thread: the display must outlive it.
    ~GlxDriverWarmUp();
    GlxDriverWarmUp(const GlxDriverWarmUp&) = delete;
    GlxDriverWarmUp& operator=(const GlxDriverWarmUp&) = delete;

    // Returns once no warm-up is running.
    static void WaitForAny();

private:
    void Wait();

    static inline GlxDriverWarmUp* s_running = nullptr;
    std::thread m_thread;
};
