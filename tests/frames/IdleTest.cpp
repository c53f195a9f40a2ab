#include "support/ProgramProcess.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// User and system CPU time of a process so far, in clock ticks.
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

} // namespace

TEST(Idle, ProgramWithNothingToDoTakesNoProcessorTime)
{
    ProgramProcess program;
    ASSERT_TRUE(program.Start({}));
    // Time to start up, open the first document window and settle.
    QThread::msleep(2000);
    const long before = CpuTicks(program.ProcessId());
    ASSERT_GE(before, 0);
    QThread::msleep(2000);
    const long after = CpuTicks(program.ProcessId());
    EXPECT_LE(after - before, sysconf(_SC_CLK_TCK) / 50) << "more than 20 ms of processor time in 2 s of idling";
}
