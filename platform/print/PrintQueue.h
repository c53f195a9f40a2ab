#pragma once

#include <QString>
#include <optional>

// A queue of the system's print spooler (CUPS) as a print job meets it.
class PrintQueue {
public:
    // Why a job for the queue of that name (the default queue when empty) cannot be printed now:
    // no such queue, stopped, or not accepting jobs; nothing when it can.
    static std::optional<QString> ProblemOf(const QString& name);
    // Why the spooler refused the last job that this thread handed it; nothing when it took it.
    static std::optional<QString> RefusalOfLastJob();
    // Points this thread's connection to the spooler at nothing, so that what it asks fails at
    // once: Qt asks the spooler for the default queue whenever it makes a printer, even one that
    // prints into a file.
    static void TurnThreadAwayFromSpooler();
};
