// Preloaded into the program and into its reference for the start-up benchmark: once the first
// buffer swap has returned and the server has handled it, writes the monotonic clock's seconds
// to the file descriptor named by BENCH_FIRST_SWAP_FD. The same notice for both programs.
#include "StartupNotice.h"

#include <GL/glx.h>

#include <dlfcn.h>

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
    WriteStartupNotice();
}
