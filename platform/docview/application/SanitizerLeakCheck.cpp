// Linked into the program and the test programs only in the sanitizer build (DRAVIK_SANITIZE).
//
// LeakSanitizer's own check at process exit comes after the application object has closed the
// X connection, which unloads Mesa's driver: the driver's one-time allocations then lose the
// globals that hold them and are reported without a module that could tell them from ours.
// So the check runs while the application object is destroyed instead, before the X connection
// closes; the check at exit is then skipped.
#include <QCoreApplication>
#include <sanitizer/lsan_interface.h>

// The reports from other libraries, each seen in every program of the suite (on its platform).
extern "C" const char* __lsan_default_suppressions()
{
    return
        // One block of 1032 bytes from libdbus, which Qt uses for the session bus; never freed.
        "leak:libdbus-1.so\n"
        // Qt's font database holds fontconfig patterns, which refer to their elements by an
        // offset rather than a pointer; they are freed with the font database.
        "leak:libfontconfig.so\n"
        // On Wayland, protocol objects of 80 bytes each (a wl_proxy) that Qt's Wayland platform
        // (Qt 6.4) makes and never destroys, a few in every program that shows windows there.
        "leak:libwayland-client.so\n";
}

// No list of the suppressed reports: they are no finding, and a clean run keeps stderr silent.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

// The runtime's guess at glibc's layout of dynamic thread-local storage (that of Mesa's driver,
// loaded with dlopen) is sometimes wrong, and the leak check's tracer then crashes reading it,
// failing a run that has no finding. Not intercepting __tls_get_addr keeps those blocks out of
// the check.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

namespace {

void CheckForLeaks()
{
    __lsan_do_leak_check();
}

void CheckForLeaksWhenTheApplicationEnds()
{
    qAddPostRoutine(CheckForLeaks);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(CheckForLeaksWhenTheApplicationEnds)
