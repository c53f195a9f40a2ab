#pragma once

// What the kernel counts for the calling process: processor time of all its threads (Mesa's
// renderer draws on threads of its own) and memory in pages of kilobytes.
namespace ProcessUsage {

// User plus system time, in seconds.
double CpuSeconds();
// User plus system time of the calling thread alone, in seconds.
double ThreadCpuSeconds();
// Seconds on the monotonic clock.
double MonotonicSeconds();
// VmRSS of /proc/self/status.
long ResidentKb();
// Pss of /proc/self/smaps_rollup: shared pages counted by share.
long ProportionalKb();

} // namespace ProcessUsage
