#pragma once

#include <vector>

// Prints the figures of a saturated run as "name value" lines, the same for the program and its
// freeglut reference: the frames of all windows together, each window's ticks and frames per
// second over the measured stretch and the lowest window's share, and the processor use.
void PrintSaturatedReport(const std::vector<double>& ticksPerSecond, const std::vector<double>& framesPerSecond,
                          double framesPerSecondAllWindows, double cores, double mainThreadCores);
