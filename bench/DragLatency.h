#pragma once

#include <vector>

// The delays from the moves of a drag to the return of the buffer swaps that first show them, one
// move on its way at a time. Prints them the same for the program and its freeglut reference.
class DragLatency {
public:
    // A move left at `at` (monotonic seconds); the angle that the view showed before it.
    void Sent(double at, float angleBefore);
    // A swap showing `angle` returned at `at`: the move on its way is shown once the angle differs.
    void Swapped(double at, float angle);
    bool Underway() const { return m_sentAt >= 0.0; }
    std::size_t Count() const { return m_delaysMs.size(); }
    // "drag_moves", "drag_latencies_ms" (each delay, in the order of the moves) and the median,
    // 90th and 99th percentiles and the highest delay.
    void Print() const;

private:
    double m_sentAt = -1.0;
    float m_angleBefore = 0.0f;
    std::vector<double> m_delaysMs;
};
