/*
 * Checks how CCommandLineInfo turns a list of arguments into a shell command, a file name, printer
 * names and two flags. Each row of the table becomes one test, which parses the row's arguments in
 * a fresh object and compares the seven results. What a row leaves out is expected to stay empty
 * or false, so a switch that sets more than it should fails as well.
 */
#include "platform/desktop/CommandLineInfo.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using Command = CCommandLineInfo::ShellCommand;

struct ParseCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* label;
    QStringList arguments;
    Command command;
    // With the defaults a row can stop at the last value that matters to it. Rows that set a flag
    // use designated initialisers instead, to skip the names before it.
    QString fileName = {};
    QString printer = {};
    QString driver = {};
    QString port = {};
    bool embedded = false;
    bool automated = false;
};

// GoogleTest finds this by argument-dependent lookup and shows the command line in a failure
// instead of the struct's raw bytes.
void PrintTo(const ParseCase& parseCase, std::ostream* out)
{
    *out << '"' << qPrintable(parseCase.arguments.join(QLatin1Char(' '))) << '"';
}

// Lets the rows be written with plain literals, which are read as UTF-8.
QStringList Args(std::initializer_list<const char*> arguments)
{
    QStringList list;
    for (const char* argument : arguments)
        list << QString::fromUtf8(argument);
    return list;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

} // namespace

TEST_P(CommandLineParse, GivesTheCommandAndNames)
{
    const ParseCase& expected = GetParam();
    CCommandLineInfo info;
    info.ParseArguments(expected.arguments);
    // These are EXPECT, not ASSERT, so one failing run shows all the fields that differ.
    EXPECT_EQ(info.m_nShellCommand, expected.command);
    EXPECT_EQ(info.m_strFileName, expected.fileName);
    EXPECT_EQ(info.m_strPrinterName, expected.printer);
    EXPECT_EQ(info.m_strDriverName, expected.driver);
    EXPECT_EQ(info.m_strPortName, expected.port);
    // The conversion reduces the flag to true or false, to compare with the row's bool.
    EXPECT_EQ(bool(info.m_bRunEmbedded), expected.embedded);
    EXPECT_EQ(bool(info.m_bRunAutomated), expected.automated);
}

// The rows settle three questions. Letter case: -p, -pt and -dde match only in small letters,
// while the unregister, embedding and automation switches match in any case. A leading slash: "/P"
// is an unknown switch and is dropped, but "/dde/model.wrl" and "/Unregisterx" are file names.
// Position: the first name is the file wherever the switch stands, and with -pt the next three are
// printer, driver and port. So "model.wrl -pt Printer Driver Port" gives the same as the switch in
// front, and a fifth name, "Extra", is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    ::testing::Values(
        ParseCase{"Nothing", {}, CCommandLineInfo::FileNew},
        ParseCase{"FileName", Args({"model.wrl"}), CCommandLineInfo::FileOpen, "model.wrl"},
        ParseCase{"OnlyTheFirstNameIsTheFile", Args({"model.wrl", "other.wrl"}), CCommandLineInfo::FileOpen,
                  "model.wrl"},
        ParseCase{"Print", Args({"-p", "model.wrl"}), CCommandLineInfo::FilePrint, "model.wrl"},
        ParseCase{"PrintAfterTheName", Args({"model.wrl", "/p"}), CCommandLineInfo::FilePrint, "model.wrl"},
        ParseCase{"PrintIgnoresFurtherNames", Args({"-p", "model.wrl", "Printer"}), CCommandLineInfo::FilePrint,
                  "model.wrl"},
        ParseCase{"PrintTo", Args({"-pt", "model.wrl", "Printer", "Driver", "Port", "Extra"}),
                  CCommandLineInfo::FilePrintTo, "model.wrl", "Printer", "Driver", "Port"},
        ParseCase{"PrintToWithSlashAndOnlyAPrinter", Args({"/pt", "model.wrl", "Printer"}),
                  CCommandLineInfo::FilePrintTo, "model.wrl", "Printer"},
        ParseCase{"PrintToNamesFollowTheFileWhereverTheSwitchIs",
                  Args({"model.wrl", "-pt", "Printer", "Driver", "Port"}), CCommandLineInfo::FilePrintTo,
                  "model.wrl", "Printer", "Driver", "Port"},
        ParseCase{"Dde", Args({"-dde"}), CCommandLineInfo::FileDDE},
        ParseCase{"DdeWithSlash", Args({"/dde"}), CCommandLineInfo::FileDDE},
        ParseCase{"PrintInCapitalsIsIgnored", Args({"-P", "model.wrl"}), CCommandLineInfo::FileOpen, "model.wrl"},
        ParseCase{"SlashPInCapitalsIsASwitchThatMatchesNothing", Args({"/P"}), CCommandLineInfo::FileNew},
        ParseCase{"PrintToInAnotherCaseIsIgnored", Args({"/Pt", "model.wrl", "Printer"}),
                  CCommandLineInfo::FileOpen, "model.wrl"},
        ParseCase{"DdeInCapitalsIsIgnored", Args({"-DDE"}), CCommandLineInfo::FileNew},
        ParseCase{"Unregister", Args({"-Unregister"}), CCommandLineInfo::AppUnregister},
        ParseCase{"UnregisterInSmallLetters", Args({"/unregister"}), CCommandLineInfo::AppUnregister},
        ParseCase{"UnregserverInCapitals", Args({"/UNREGSERVER"}), CCommandLineInfo::AppUnregister},
        ParseCase{"UnregserverMixedCase", Args({"-uNrEgSeRvEr"}), CCommandLineInfo::AppUnregister},
        ParseCase{"UnregisterIsKeptWhenANameFollows", Args({"-Unregister", "model.wrl"}),
                  CCommandLineInfo::AppUnregister, "model.wrl"},
        ParseCase{"UnregisterAfterAName", Args({"model.wrl", "-Unregister"}), CCommandLineInfo::AppUnregister,
                  "model.wrl"},
        ParseCase{.label = "Embedding", .arguments = Args({"-Embedding"}), .command = CCommandLineInfo::FileNew,
                  .embedded = true},
        ParseCase{.label = "EmbeddingInCapitalsWithSlash", .arguments = Args({"/EMBEDDING"}),
                  .command = CCommandLineInfo::FileNew, .embedded = true},
        ParseCase{.label = "Automation", .arguments = Args({"-automation"}), .command = CCommandLineInfo::FileNew,
                  .automated = true},
        ParseCase{.label = "AutomationWithSlash", .arguments = Args({"/Automation"}),
                  .command = CCommandLineInfo::FileNew, .automated = true},
        ParseCase{.label = "EmbeddingWithAFile", .arguments = Args({"-Embedding", "model.wrl"}),
                  .command = CCommandLineInfo::FileOpen, .fileName = "model.wrl", .embedded = true},
        ParseCase{.label = "EmbeddedUnregistration", .arguments = Args({"-Embedding", "-Unregister"}),
                  .command = CCommandLineInfo::AppUnregister, .embedded = true},
        ParseCase{"UnknownSwitchIsIgnored", Args({"-xyz", "model.wrl"}), CCommandLineInfo::FileOpen, "model.wrl"},
        ParseCase{"BareDashIsAnEmptySwitch", Args({"-"}), CCommandLineInfo::FileNew},
        ParseCase{"DashNameIsASwitchNotAFile", Args({"-model.wrl"}), CCommandLineInfo::FileNew},
        ParseCase{"AbsolutePathIsAFileName", Args({"/tmp/model.wrl"}), CCommandLineInfo::FileOpen,
                  "/tmp/model.wrl"},
        ParseCase{"PathUnderASwitchNamedFolderIsAFileName", Args({"/dde/model.wrl"}), CCommandLineInfo::FileOpen,
                  "/dde/model.wrl"},
        ParseCase{"SwitchNameWithMoreAfterItIsAFileName", Args({"/Unregisterx"}), CCommandLineInfo::FileOpen,
                  "/Unregisterx"},
        ParseCase{"RootIsAFileName", Args({"/"}), CCommandLineInfo::FileOpen, "/"},
        ParseCase{"AbsolutePathsAsPrintToNames", Args({"-pt", "/tmp/model.wrl", "/dev/lp0", "/usr/drv", "/dev/port"}),
                  CCommandLineInfo::FilePrintTo, "/tmp/model.wrl", "/dev/lp0", "/usr/drv", "/dev/port"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });
