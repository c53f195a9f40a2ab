#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Writes the monotonic clock's seconds, as "SECONDS.NANOSECONDS\n", to the file descriptor named
// by BENCH_FIRST_SWAP_FD: the moment a preloaded notice saw the first frame of its program.
inline void WriteStartupNotice()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("BENCH_FIRST_SWAP_FD");
    if (!fd)
        return;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    if (write(std::atoi(fd), line, static_cast<size_t>(length)) != length)
        std::perror("BENCH_FIRST_SWAP_FD");
}
