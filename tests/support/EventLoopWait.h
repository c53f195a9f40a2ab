#pragma once

#include <functional>

class QWidget;

// Waits that run the event loop as the program's own does, idle-time updates included, and end
// once what they wait for has happened, not after a set time, so that they hold however fast
// the machine runs. The timeouts are generous: only a program that never gets there meets them.
namespace EventLoopWait {

constexpr int kTimeoutMs = 30000;

// Until the condition holds, looked at after every pass of the loop; false when it still does
// not after the timeout.
bool Until(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs);

// Until the program has had every event that the X server has sent it so far: whatever another
// client has done on the server (and waited for) is then known to it.
void UntilServerEventsDelivered();

// Until the program has handled all that it has been given: every event that the X server has
// sent it so far, what those make it ask of the server in turn, and every event that is due, up
// to a pass of the loop that finds none. Work that a timer starts later is not due yet, and a
// program that keeps painting (a view turning) never settles: the test then fails.
void UntilSettled();

// Until the window system has made the top-level widget the active window, as it does at once
// on an X server without a window manager and a compositor once it gives the window the
// keyboard; false when it still has not after the timeout.
bool UntilActive(QWidget* window, int timeoutMs = kTimeoutMs);

// For as long as a timer of `intervalMs`, started now, takes to tick `ticks` times on this loop:
// the span in which a timer of the program's with that interval would tick as often, at any
// speed, had it not stopped.
void ForTicks(int intervalMs, int ticks);

} // namespace EventLoopWait
