#include <QProcess>
#include <gtest/gtest.h>

TEST(Process, UnregisterEndsTheRun)
{
    QProcess process;
    process.start(QStringLiteral(DRAVIK_BINARY), {QStringLiteral("-Embedding"), QStringLiteral("-Unregister")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
}
