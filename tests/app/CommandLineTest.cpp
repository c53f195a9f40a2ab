#include "platform/CommandLineInfo.h"

#include <gtest/gtest.h>

TEST(CommandLine, AbsolutePathIsAFileName)
{
    CCommandLineInfo info;
    info.ParseArguments({QStringLiteral("/tmp/model.wrl")});
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strFileName, QStringLiteral("/tmp/model.wrl"));
}
