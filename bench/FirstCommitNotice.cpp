// Preloaded into the program and into its reference for the start-up benchmark on Wayland: once
// a surface's first commit with a buffer attached has been made (the first frame handed to the
// compositor), writes the monotonic clock's seconds to the file descriptor named by
// BENCH_FIRST_SWAP_FD, as FirstSwapNotice does on X11. Every request of libwayland's passes
// through wl_proxy_marshal_array_flags.
#include <wayland-client-core.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// wl_surface's requests by number.
constexpr uint32_t kAttach = 1;
constexpr uint32_t kCommit = 6;

void Notice()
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

} // namespace

extern "C" wl_proxy* wl_proxy_marshal_array_flags(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                                                  uint32_t version, uint32_t flags, wl_argument* arguments)
{
    using Marshal = wl_proxy* (*)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, wl_argument*);
    static const auto real = reinterpret_cast<Marshal>(dlsym(RTLD_NEXT, "wl_proxy_marshal_array_flags"));
    static bool attached = false;
    static bool noticed = false;
    const bool surface = std::strcmp(wl_proxy_get_class(proxy), "wl_surface") == 0;
    wl_proxy* result = real(proxy, opcode, interface, version, flags, arguments);
    if (surface && opcode == kAttach && arguments[0].o)
        attached = true;
    if (surface && opcode == kCommit && attached && !noticed) {
        noticed = true;
        Notice();
    }
    return result;
}
