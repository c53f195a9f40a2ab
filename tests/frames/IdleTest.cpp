#include "support/ProgramProcess.h"
#include "support/X11Client.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// User and system CPU time of a process so far, all its threads, in clock ticks.
long CpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLong() + fields[12].toLong() : -1;
}

// How often the main thread of a process has woken up so far: each time it goes back to waiting
// it gives up the processor of its own accord once.
long MainThreadWakeUps(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return -1;
}

// Waits until the main thread has not woken up over `quietLooks` looks in a row, 50 ms apart;
// false when it still wakes after `timeoutMs`.
bool WaitUntilAtRest(qint64 pid, int quietLooks, int timeoutMs)
{
    long last = MainThreadWakeUps(pid);
    int quiet = 0;
    for (int waited = 0; waited < timeoutMs && quiet < quietLooks; waited += 50) {
        QThread::msleep(50);
        const long now = MainThreadWakeUps(pid);
        quiet = now == last && now >= 0 ? quiet + 1 : 0;
        last = now;
    }
    return quiet >= quietLooks;
}

} // namespace

TEST(Idle, ProgramWithNothingToDoTakesNoProcessorTime)
{
    ProgramProcess program;
    ASSERT_TRUE(program.Start({}));
    X11Client server;
    ASSERT_NE(server.WaitForWindow(QStringLiteral("Morvane - Model1"), 30000), 0u) << "the program starts";
    // Started up, its first document window shown and painted, the program comes to rest.
    ASSERT_TRUE(WaitUntilAtRest(program.ProcessId(), 5, 30000)) << "the program keeps waking up";

    // Idling is the absence of wake-ups, which no event marks the end of: the stretch is one of
    // time. A waiting thread is woken no more often on a busy machine, so the count holds at any
    // speed.
    const long wakeUpsBefore = MainThreadWakeUps(program.ProcessId());
    const long cpuBefore = CpuTicks(program.ProcessId());
    ASSERT_GE(cpuBefore, 0);
    QThread::msleep(2000);
    EXPECT_LE(MainThreadWakeUps(program.ProcessId()) - wakeUpsBefore, 1) << "woken up in 2 s of idling";
    EXPECT_LE(CpuTicks(program.ProcessId()) - cpuBefore, sysconf(_SC_CLK_TCK) / 50)
        << "more than 20 ms of processor time in 2 s of idling";
}
