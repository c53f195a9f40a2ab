#pragma once

#include <QStringList>

class BenchSubject;

// The benchmarks that the program and its Qt reference run alike, each in a real event loop;
// they print their figures as "name value" lines. Arguments: "memory", "idle SECONDS",
// "load WINDOWS SECONDS", "covered SECONDS" or "drag MOVES". Returns the exit code, 2 for an
// unknown benchmark.
int RunBenchMode(BenchSubject& subject, const QStringList& arguments);

// Runs the event loop for the given time.
void RunEventLoopFor(int milliseconds);

// Opens windows until the subject has `count`, then lets them settle for a second.
void OpenWindowsUpTo(BenchSubject& subject, int count);

// Frames and processor time over one stretch of the event loop.
struct Stretch {
    double framesPerSecond;
    double cores;
};

Stretch Measure(const BenchSubject& subject, int milliseconds);
