#pragma once

#include <atomic>
#include <thread>

typedef struct _XDisplay Display;

// A left-button drag made through the X server's XTest extension, as a mouse would make it: on a
// thread and an X connection of its own, so that the program's thread is not the one that sends
// and is free to wait for the move, as it is for a user's mouse. The button goes down over a
// point of the screen; every 50 ms a move then takes the pointer one pixel to the right of it or
// back, so that each one turns a dragged view, but only once the one before it has been shown.
class PointerDrag {
public:
    PointerDrag(int x, int y);
    ~PointerDrag();
    PointerDrag(const PointerDrag&) = delete;
    PointerDrag& operator=(const PointerDrag&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // When the move on its way left, in seconds on the monotonic clock; negative when none is.
    double MoveSentAt() const { return m_sentAt.load(); }
    // The move on its way has been shown: the next may leave.
    void MoveShown() { m_sentAt.store(-1.0); }

private:
    void SendMoves();

    Display* m_display;
    int m_x;
    int m_y;
    std::atomic<double> m_sentAt{-1.0};
    std::atomic<bool> m_stop{false};
    std::thread m_sender;
};
