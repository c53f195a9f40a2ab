// Preloaded into the program and into its reference for the start-up benchmark on Wayland: once
// a surface's first commit with a buffer attached has been made (the first frame handed to the
// compositor), writes the monotonic clock's seconds to the file descriptor named by
// BENCH_FIRST_SWAP_FD, as FirstSwapNotice does on X11. Every request of libwayland's passes
// through wl_proxy_marshal_array_flags.
#include "StartupNotice.h"

#include <wayland-client-core.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// wl_surface's requests by number.
constexpr uint32_t kAttach = 1;
constexpr uint32_t kCommit = 6;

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
        WriteStartupNotice();
    }
    return result;
}
