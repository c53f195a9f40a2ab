/*
 * Times input events through one field: m_sentAt holds the departure while an event is underway
 * and is negative otherwise, which lets the timer send the next.
 */
#include "DelayProbe.h"

#include "ProcessUsage.h"

#include <algorithm>

std::vector<double> DelayProbe::SortedDelaysMs() const
{
    std::vector<double> delays = m_delaysMs;
    std::sort(delays.begin(), delays.end());
    return delays;
}

void DelayProbe::Start()
{
    connect(&m_timer, &QTimer::timeout, this, &DelayProbe::SendUnlessUnderway);
    m_timer.start(50);
}

void DelayProbe::MarkSent()
{
    m_sentAt = ProcessUsage::MonotonicSeconds();
}

void DelayProbe::MarkArrived()
{
    // Ignores arrivals that belong to no event underway.
    if (m_sentAt < 0.0)
        return;
    m_delaysMs.push_back((ProcessUsage::MonotonicSeconds() - m_sentAt) * 1000.0);
    m_sentAt = -1.0;
}

void DelayProbe::SendUnlessUnderway()
{
    if (m_sentAt < 0.0)
        Send();
}
