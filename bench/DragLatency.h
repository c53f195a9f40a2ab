#pragma once

#include <vector>

class PointerDrag;

// The delays from the moves of a drag to the return of the buffer swaps that first show them, and
// to their delivery to the window's input handling: what the input path takes of the whole.
// Prints them the same for the program and its references.
class DragLatency {
public:
    // The drag's moves turn a view that shows `angle` now.
    DragLatency(PointerDrag& drag, float angle) : m_drag(drag), m_shownAngle(angle) {}

    // A swap showing `angle` returned at `at` (monotonic seconds): a new angle shows the move
    // on its way.
    void Swapped(double at, float angle);
    // The window's input handling got a move at `at` (monotonic seconds); the first one after a
    // move leaves is that move's.
    void Delivered(double at);
    std::size_t Count() const { return m_delaysMs.size(); }
    // "drag_moves", "drag_latencies_ms" (each delay, in the order of the moves) and the median,
    // 90th and 99th percentiles and the highest delay; "drag_deliveries_ms" and their median.
    void Print() const;

private:
    PointerDrag& m_drag;
    float m_shownAngle;
    std::vector<double> m_delaysMs;
    std::vector<double> m_deliveriesMs;
    // When the move whose delivery was noted left.
    double m_deliveredSentAt = -1.0;
};
