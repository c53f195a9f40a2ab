#pragma once

typedef struct _XDisplay Display;

// A left-button drag made through the X server's XTest extension, as a mouse would make it, on a
// connection of its own: the button goes down over a point of the screen and every move then
// takes the pointer one pixel to the right of it or back, so that each one turns a dragged view.
class PointerDrag {
public:
    PointerDrag(int x, int y);
    ~PointerDrag();
    PointerDrag(const PointerDrag&) = delete;
    PointerDrag& operator=(const PointerDrag&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // Sends one move and returns when it left, in seconds on the monotonic clock.
    double Move();

private:
    Display* m_display;
    int m_x;
    int m_y;
    bool m_shifted = false;
};
