/*
 * Matches the move underway in PointerDrag with its first delivery and with the first swap that
 * shows a new angle, and keeps both delays in milliseconds.
 */
#include "DragLatency.h"

#include "PointerDrag.h"

#include <algorithm>
#include <cstdio>

void DragLatency::Swapped(double at, float angle)
{
    if (angle == m_shownAngle)
        return;
    // Updated even with no move underway, so that such a turn isn't credited to a later move.
    m_shownAngle = angle;
    const double sentAt = m_drag.MoveSentAt();
    if (sentAt < 0.0)
        return;
    m_delaysMs.push_back((at - sentAt) * 1000.0);
    m_drag.MoveShown();
}

void DragLatency::Delivered(double at)
{
    // The departure time identifies the move, so further deliveries of the same move are dropped.
    const double sentAt = m_drag.MoveSentAt();
    if (sentAt < 0.0 || sentAt == m_deliveredSentAt)
        return;
    m_deliveredSentAt = sentAt;
    m_deliveriesMs.push_back((at - sentAt) * 1000.0);
}

void DragLatency::Print() const
{
    std::vector<double> sorted = m_delaysMs;
    std::sort(sorted.begin(), sorted.end());
    // Takes the nearest rank: for 100 delays, 0.9 gives 0.9 * 99 + 0.5 = 89.6, so index 89. Needs
    // at least one delay, hence the return before its first use.
    const auto percentile = [&](double p) { return sorted[std::size_t(p * double(sorted.size() - 1) + 0.5)]; };
    std::printf("drag_moves %zu\ndrag_latencies_ms", sorted.size());
    for (const double delay : m_delaysMs)
        std::printf(" %.3f", delay);
    std::printf("\ndrag_deliveries_ms");
    for (const double delivery : m_deliveriesMs)
        std::printf(" %.3f", delivery);
    std::printf("\n");
    if (sorted.empty())
        return;
    std::printf("drag_latency_ms_median %.3f\ndrag_latency_ms_p90 %.3f\ndrag_latency_ms_p99 %.3f\n"
                "drag_latency_ms_max %.3f\n",
                percentile(0.5), percentile(0.9), percentile(0.99), sorted.back());
}
