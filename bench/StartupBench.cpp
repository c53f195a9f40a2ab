// Start-up benchmark: runs the program and its reference in turn, each with FirstSwapNotice
// preloaded, and takes the time from just before exec to the notice of the first swap. One
// unmeasured run of each first (the program registers itself on its first start), then RUNS
// runs of each, alternating; prints every sample, the medians and their ratio.
//   bench_startup RUNS NOTICE_LIBRARY PROGRAM REFERENCE [REFERENCE_ARGUMENTS...]
#include "ProcessUsage.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTimeoutMs = 20000;

// Milliseconds from exec to the first swap, or a negative value when none came in time.
double TimeToFirstSwap(const char* library, std::vector<char*> command)
{
    int notice[2];
    if (pipe(notice) != 0)
        return -1.0;
    const double start = ProcessUsage::MonotonicSeconds();
    const pid_t child = fork();
    if (child == 0) {
        close(notice[0]);
        setenv("LD_PRELOAD", library, 1);
        setenv("BENCH_FIRST_SWAP_FD", std::to_string(notice[1]).c_str(), 1);
        command.push_back(nullptr);
        execv(command[0], command.data());
        _exit(127);
    }
    close(notice[1]);
    double milliseconds = -1.0;
    pollfd readable{notice[0], POLLIN, 0};
    char line[64] = {};
    if (child > 0 && poll(&readable, 1, kTimeoutMs) == 1 && read(notice[0], line, sizeof line - 1) > 0)
        milliseconds = (std::strtod(line, nullptr) - start) * 1000.0;
    close(notice[0]);
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    return milliseconds;
}

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void PrintSamples(const char* name, const std::vector<double>& samples)
{
    std::printf("%s", name);
    for (double sample : samples)
        std::printf(" %.1f", sample);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RUNS NOTICE_LIBRARY PROGRAM REFERENCE [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const char* library = argv[2];
    const std::vector<char*> program{argv[3]};
    const std::vector<char*> reference(argv + 4, argv + argc);
    TimeToFirstSwap(library, program);
    TimeToFirstSwap(library, reference);
    std::vector<double> programTimes;
    std::vector<double> referenceTimes;
    for (int run = 0; run < runs; ++run) {
        programTimes.push_back(TimeToFirstSwap(library, program));
        referenceTimes.push_back(TimeToFirstSwap(library, reference));
    }
    if (std::min(*std::min_element(programTimes.begin(), programTimes.end()),
                 *std::min_element(referenceTimes.begin(), referenceTimes.end())) < 0.0) {
        std::fprintf(stderr, "a run showed no frame within %d ms\n", kTimeoutMs);
        return 1;
    }
    PrintSamples("program_ms", programTimes);
    PrintSamples("reference_ms", referenceTimes);
    const double programMedian = Median(programTimes);
    const double referenceMedian = Median(referenceTimes);
    std::printf("program_ms_median %.1f\nreference_ms_median %.1f\nratio %.3f\n", programMedian, referenceMedian,
                programMedian / referenceMedian);
    return 0;
}
