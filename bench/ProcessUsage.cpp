/*
 * Reads processor times through getrusage, and memory figures by scanning text files under /proc
 * for a key at the start of a line.
 */
#include "ProcessUsage.h"

#include <fstream>
#include <string>

#include <sys/resource.h>
#include <time.h>

namespace {

long ProcEntryKb(const char* path, const std::string& key)
{
    std::ifstream file(path);
    std::string line;
    // Parsing skips the blanks after the key and stops at the unit: "VmRSS:   1234 kB" gives 1234.
    // A missing file or key gives -1.
    while (std::getline(file, line))
        if (line.starts_with(key))
            return std::stol(line.substr(key.size()));
    return -1;
}

double UsageSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // Two seconds and 500000 microseconds become 2.5.
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

double ProcessUsage::CpuSeconds()
{
    return UsageSeconds(RUSAGE_SELF);
}

double ProcessUsage::ThreadCpuSeconds()
{
    return UsageSeconds(RUSAGE_THREAD);
}

double ProcessUsage::MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

long ProcessUsage::ResidentKb()
{
    return ProcEntryKb("/proc/self/status", "VmRSS:");
}

long ProcessUsage::ProportionalKb()
{
    return ProcEntryKb("/proc/self/smaps_rollup", "Pss:");
}
