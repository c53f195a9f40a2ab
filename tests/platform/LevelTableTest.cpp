// The build and scripts/check-levels read one table of the framework's levels: an include that
// one of them refuses, the other refuses too. Each case injects one include into a copy of a
// file of platform/ and asks both: the script over the copied tree, and the compiler with the
// build's own command for that file.
#include "support/RunTool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One case: a file named relative to the source root, the whole directive to put into it, and a
// description that is shown when the case fails.
struct InjectedInclude {
    const char* file;
    const char* include;
    const char* what;
};

const QString kSource = QStringLiteral(DRAVIK_SOURCE_DIR);

// A failed assertion leaves this function only. The caller carries on with a partial copy, in a
// test already marked as failed.
void CopyTree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // The rest of the path keeps its leading slash: with from "/src/platform", the file
        // "/src/platform/core/Object.cpp" ends up as to + "/core/Object.cpp".
        const QString copy = to + file.mid(from.size());
        // QFile::copy does not create folders, so the target's folder must exist first.
        QDir().mkpath(QFileInfo(copy).path());
        ASSERT_TRUE(QFile::copy(file, copy)) << copy.toStdString();
    }
}

// The build's command for one file of the layer, made to check the syntax of another text of it.
QStringList SyntaxCheckOf(const QString& file, const QString& text)
{
    QFile database(QStringLiteral(DRAVIK_BUILD_DIR "/compile_commands.json"));
    // An empty list stands for no command, both here and when the database has no entry for the
    // file; Compile turns it into a message.
    if (!database.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue entry : QJsonDocument::fromJson(database.readAll()).array()) {
        if (entry[QStringLiteral("file")].toString() != kSource + QLatin1Char('/') + file)
            continue;
        const QStringList command = QProcess::splitCommand(entry[QStringLiteral("command")].toString());
        QStringList check;
        // Rewrites the command so that it writes no files and reads the copy. For example, "g++
        // -I/src/a -MD -MF x.d -o x.o -c /src/x.cpp" becomes "g++ -I/src/a -fsyntax-only" followed
        // by the path of the copy. The include folders stay as the build has them, since they are
        // what the test is about.
        for (qsizetype index = 0; index < command.size(); ++index) {
            const QString& argument = command[index];
            // These options are followed by a value of their own, so the extra step drops that
            // argument along with the option.
            if (argument == QLatin1String("-o") || argument == QLatin1String("-MF") || argument == QLatin1String("-MT"))
                ++index;
            else if (argument == QLatin1String("-c"))
                check << QStringLiteral("-fsyntax-only");
            else if (argument == kSource + QLatin1Char('/') + file)
                check << text;
            else if (argument != QLatin1String("-MD"))
                check << argument;
        }
        return check;
    }
    return {};
}

class LevelTable : public testing::TestWithParam<InjectedInclude> {
protected:
    // Copies platform/ and the script, with the include (if any) put first in the file.
    void PrepareCopy(const char* file, const char* include)
    {
        ASSERT_TRUE(m_folder.isValid());
        CopyTree(kSource + QStringLiteral("/platform"), m_folder.filePath(QStringLiteral("platform")));
        QDir().mkpath(m_folder.filePath(QStringLiteral("scripts")));
        ASSERT_TRUE(QFile::copy(kSource + QStringLiteral("/scripts/check-levels"), CheckLevels()));
        QFile copy(m_folder.filePath(QString::fromUtf8(file)));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        const QByteArray text = QByteArray(include) + (*include ? "\n" : "") + copy.readAll();
        copy.close();
        // Opened again with truncation, so the new text replaces the old instead of following it.
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(text);
    }

    QString CheckLevels() const { return m_folder.filePath(QStringLiteral("scripts/check-levels")); }

    QString RunScript(int* exitCode) { return RunTool(CheckLevels(), {m_folder.path()}, exitCode); }

    QString Compile(const char* file, int* exitCode)
    {
        const QStringList command = SyntaxCheckOf(QString::fromUtf8(file), m_folder.filePath(QString::fromUtf8(file)));
        // The exit code of -1 alone would look like a refusal by the compiler, but this message
        // lacks the error text that the injected cases look for, so they fail as well.
        if (command.isEmpty()) {
            *exitCode = -1;
            return QStringLiteral("no command for %1 in the build's compile_commands.json").arg(QString::fromUtf8(file));
        }
        return RunTool(command.first(), command.mid(1), exitCode, 120000);
    }

    // A new folder for each test, removed with its contents when the fixture goes, so one injected
    // include cannot reach the next case.
    QTemporaryDir m_folder;
};

TEST_F(LevelTable, TheTreeAsItIsPassesBothAndTheSyntaxCheckCompilesTheCopy)
{
    const char* file = "platform/desktop/XdgPaths.cpp";
    PrepareCopy(file, "");
    // Begins as a failure, so that a tool that never sets the code cannot pass for a success.
    int scriptExit = -1;
    const QString script = RunScript(&scriptExit);
    EXPECT_EQ(scriptExit, 0) << script.toStdString();
    int compileExit = -1;
    const QString compile = Compile(file, &compileExit);
    // Shows that the rewritten command works on an unchanged copy. Without this, an injected case
    // might be refused for a reason other than its include.
    EXPECT_EQ(compileExit, 0) << compile.toStdString();
}

TEST_P(LevelTable, AnIncludeThatTheBuildRefusesTheScriptRefusesToo)
{
    const InjectedInclude& injected = GetParam();
    SCOPED_TRACE(injected.what);
    PrepareCopy(injected.file, injected.include);

    // Begins at 0 here, the value that fails this test, as the opposite outcome is expected;
    // scriptExit does the same.
    int compileExit = 0;
    const QString compile = Compile(injected.file, &compileExit);
    EXPECT_NE(compileExit, 0) << compile.toStdString();
    // The compiler must fail because it cannot find the header. An error from inside a header it
    // did find would mean that the level was within reach.
    EXPECT_TRUE(compile.contains(QLatin1String("No such file or directory"))) << compile.toStdString();

    int scriptExit = 0;
    const QString script = RunScript(&scriptExit);
    // Exactly 1, so a script that breaks down with another code does not count as having refused
    // the include.
    EXPECT_EQ(scriptExit, 1) << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("%1:1: includes").arg(QString::fromUtf8(injected.file))))
        << script.toStdString();
}

const InjectedInclude kInjectedIncludes[] = {
    {"platform/desktop/XdgPaths.cpp", "#include \"Wnd.h\"", "a level beside that desktop does not link"},
    {"platform/desktop/ProfileStore.cpp", "#include \"PrintQueue.h\"", "the print level beside desktop"},
    {"platform/print/PrintQueue.cpp", "#include \"Document.h\"", "docview above print"},
    {"platform/core/Object.cpp", "#include \"GlBinding.h\"", "gl above core"},
    {"platform/gl/GlBinding.cpp", "#include \"PaintPacer.h\"", "window above gl"},
    {"platform/desktop/XdgPaths.cpp", "#include <Wnd.h>", "a level's header in angle brackets"},
    {"platform/window/Wnd.cpp", "#include \"view/RenderView.h\"", "the program outside platform/"},
    {"platform/controls/Dialog.cpp", "#include \"platform/core/AfxRes.h\"", "the layer by a path"},
    {"platform/desktop/XdgPaths.cpp", "#include <QPrinter>", "a Qt module that desktop does not link"},
};

INSTANTIATE_TEST_SUITE_P(Injected, LevelTable, testing::ValuesIn(kInjectedIncludes),
                         [](const testing::TestParamInfo<InjectedInclude>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // cases are numbered and the description goes into the trace instead.
                             return "Case" + std::to_string(info.index);
                         });

} // namespace
