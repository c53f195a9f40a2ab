#pragma once

#include <thread>

// Opens the EGL binding's display and loads its GL driver on a thread of its own while the
// caller goes on building windows: that takes some 45 ms, a third of the program's start on
// Wayland, and overlaps here with laying out the main window. The binding's first need waits for
// the thread if it has not finished (the display is made once, and C++ makes every other caller
// of that initialisation wait for it).
class EglDriverWarmUp {
public:
    // Starts where Qt runs on Wayland; does nothing otherwise.
    EglDriverWarmUp();
    // Waits for the thread.
    ~EglDriverWarmUp();
    EglDriverWarmUp(const EglDriverWarmUp&) = delete;
    EglDriverWarmUp& operator=(const EglDriverWarmUp&) = delete;

private:
    std::thread m_thread;
};
