// Start-up benchmark: runs the program and its reference in turn and takes the time from just
// before exec to the notice of the first swap, which FirstSwapNotice (preloaded) gives. One
// unmeasured run of each first (the program registers itself on its first start), then RUNS
// runs of each, alternating; prints every sample, the medians and their ratio, and the peak
// resident memory of each run (getrusage of the ended child, as /usr/bin/time -v gives it).
//   bench_startup [hand-off] RUNS NOTICE_LIBRARY PROGRAM [ARGUMENTS...] -- REFERENCE [ARGUMENTS...]
// With "hand-off" the program's time is from exec to its exit, with neither DISPLAY nor
// WAYLAND_DISPLAY set and nothing preloaded, and every run must exit with 0; its processor
// time is printed too.
#include "ProcessUsage.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTimeoutMs = 20000;

struct Sample {
    // Negative when the run failed: no frame in time, or an exit other than 0.
    double milliseconds = -1.0;
    // Of a run until its exit.
    double cpuMilliseconds = 0.0;
    long peakKb = 0;
};

double CpuMilliseconds(const rusage& usage)
{
    const auto ms = [](const timeval& time) { return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

pid_t Spawn(std::vector<char*> command, const char* library, int noticeFd)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (library) {
        setenv("LD_PRELOAD", library, 1);
        setenv("BENCH_FIRST_SWAP_FD", std::to_string(noticeFd).c_str(), 1);
    } else {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    command.push_back(nullptr);
    execv(command[0], command.data());
    _exit(127);
}

// From exec to the first swap; the run is ended then.
Sample TimeToFirstSwap(const char* library, const std::vector<char*>& command)
{
    Sample sample;
    int notice[2];
    if (pipe(notice) != 0)
        return sample;
    const double start = ProcessUsage::MonotonicSeconds();
    const pid_t child = Spawn(command, library, notice[1]);
    close(notice[1]);
    pollfd readable{notice[0], POLLIN, 0};
    char line[64] = {};
    if (child > 0 && poll(&readable, 1, kTimeoutMs) == 1 && read(notice[0], line, sizeof line - 1) > 0)
        sample.milliseconds = (std::strtod(line, nullptr) - start) * 1000.0;
    close(notice[0]);
    if (child > 0) {
        kill(child, SIGTERM);
        rusage usage{};
        wait4(child, nullptr, 0, &usage);
        sample.peakKb = usage.ru_maxrss;
    }
    return sample;
}

// From exec to the exit, which must be a success.
Sample TimeToExit(const std::vector<char*>& command)
{
    Sample sample;
    const double start = ProcessUsage::MonotonicSeconds();
    const pid_t child = Spawn(command, nullptr, -1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return sample;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        sample.milliseconds = (ProcessUsage::MonotonicSeconds() - start) * 1000.0;
    sample.cpuMilliseconds = CpuMilliseconds(usage);
    sample.peakKb = usage.ru_maxrss;
    return sample;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> Field(const std::vector<Sample>& samples, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(sample.*field);
    return values;
}

std::vector<double> PeakKb(const std::vector<Sample>& samples)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(double(sample.peakKb));
    return values;
}

void PrintValues(const char* name, const std::vector<double>& values)
{
    std::printf("%s", name);
    for (double value : values)
        std::printf(" %.1f", value);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const bool handOff = argc > first && std::strcmp(argv[first], "hand-off") == 0;
    if (handOff)
        ++first;
    char** const end = argv + argc;
    char** const separator = std::find_if(argv + first, end, [](const char* a) { return std::strcmp(a, "--") == 0; });
    if (separator - (argv + first) < 3 || end - separator < 2) {
        std::fprintf(stderr, "usage: %s [hand-off] RUNS NOTICE_LIBRARY PROGRAM [ARGUMENTS...] -- REFERENCE [ARGUMENTS...]\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[first]));
    const char* library = argv[first + 1];
    const std::vector<char*> program(argv + first + 2, separator);
    const std::vector<char*> reference(separator + 1, end);
    const auto runProgram = [&] { return handOff ? TimeToExit(program) : TimeToFirstSwap(library, program); };
    runProgram();
    TimeToFirstSwap(library, reference);
    std::vector<Sample> programSamples;
    std::vector<Sample> referenceSamples;
    for (int run = 0; run < runs; ++run) {
        programSamples.push_back(runProgram());
        referenceSamples.push_back(TimeToFirstSwap(library, reference));
    }
    const std::vector<double> programTimes = Field(programSamples, &Sample::milliseconds);
    const std::vector<double> referenceTimes = Field(referenceSamples, &Sample::milliseconds);
    if (std::min(*std::min_element(programTimes.begin(), programTimes.end()),
                 *std::min_element(referenceTimes.begin(), referenceTimes.end())) < 0.0) {
        std::fprintf(stderr, handOff ? "a hand-off failed, or a reference run showed no frame within %d ms\n"
                                     : "a run showed no frame within %d ms\n",
                     kTimeoutMs);
        return 1;
    }
    PrintValues("program_ms", programTimes);
    PrintValues("reference_ms", referenceTimes);
    const double programMedian = Median(programTimes);
    const double referenceMedian = Median(referenceTimes);
    std::printf("program_ms_median %.1f\nreference_ms_median %.1f\nratio %.3f\n", programMedian, referenceMedian,
                programMedian / referenceMedian);
    if (handOff)
        std::printf("program_cpu_ms_median %.1f\n", Median(Field(programSamples, &Sample::cpuMilliseconds)));
    const std::vector<double> programPeaks = PeakKb(programSamples);
    std::printf("program_peak_kb_median %.0f\nprogram_peak_kb_max %.0f\nreference_peak_kb_median %.0f\n",
                Median(programPeaks), *std::max_element(programPeaks.begin(), programPeaks.end()),
                Median(PeakKb(referenceSamples)));
    return 0;
}
