#pragma once

#include <functional>

// A call to the print spooler (CUPS), made directly or through Qt's print support, which asks the
// spooler on the thread that makes, points or finishes a printer. It runs on a thread of its own,
// so that a spooler that stops answering holds up neither the windows nor the signals, and the
// caller waits for it in a nested event loop that takes no input. While a window is shown, a
// modal box says after a moment what the run waits for and lets the user cancel. The call's thread
// is named "spooler".
class SpoolerCall {
public:
    enum class Outcome { answered, timedOut, cancelled };

    // How long one call may take.
    static constexpr int kTimeLimitSeconds = 10;

    // Runs the work on its own thread and returns once it has returned, once the time limit has
    // passed or once the wait has been cancelled. A wait given up leaves the work running: what it
    // uses must be its own, held in shared ownership, never the caller's.
    static Outcome Run(std::function<void()> work);
    // Gives up every wait at once, as the run is ending.
    static void CancelWaits();
    // Whether the work of a call, given up or not, is still running: then it may be inside Qt's
    // print support or the spooler's library, which the program's teardown must not destroy
    // under it.
    static bool AnyRunning();
};
