// Preloaded into the program and into its reference for the start-up benchmark: once the first
// buffer swap has returned and the server has handled it, writes the monotonic clock's seconds
// to the file descriptor named by BENCH_FIRST_SWAP_FD. The same notice for both programs.
#include <GL/glx.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static bool noticed = false;
    real(display, drawable);
    if (noticed)
        return;
    noticed = true;
    XSync(display, False);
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
