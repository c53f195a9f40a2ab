/*
 * Reduces the per-window rates to minimum, mean and fairness figures and prints them to standard
 * output. Both vectors need at least one value, because the minimum is dereferenced and the mean
 * divides by the size.
 */
#include "SaturatedReport.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

double Mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

} // namespace

void PrintSaturatedReport(const std::vector<double>& ticksPerSecond, const std::vector<double>& framesPerSecond,
                          double framesPerSecondAllWindows, double cores, double mainThreadCores)
{
    const double lowestFrames = *std::min_element(framesPerSecond.begin(), framesPerSecond.end());
    std::printf("windows %zu\nframes_per_second_all_windows %.1f\n", ticksPerSecond.size(), framesPerSecondAllWindows);
    std::printf("ticks_per_second_min %.1f\nticks_per_second_mean %.1f\n",
                *std::min_element(ticksPerSecond.begin(), ticksPerSecond.end()), Mean(ticksPerSecond));
    // The share is the slowest window's rate over the mean: 50, 60 and 70 give 50 / 60 = 0.833,
    // and equal rates give 1.000.
    std::printf("frames_per_second_min %.1f\nframes_per_second_mean %.1f\nfair_share %.3f\n", lowestFrames,
                Mean(framesPerSecond), lowestFrames / Mean(framesPerSecond));
    std::printf("cores %.3f\nmain_thread_cores %.3f\n", cores, mainThreadCores);
}
