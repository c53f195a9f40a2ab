#include "support/ProgramProcess.h"
#include "support/X11Client.h"

#include <QProcess>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kAppearTimeoutMs = 20000;
constexpr int kExitTimeoutMs = 10000;
const QString kMainTitle = QStringLiteral("Morvane - Model1");

// The built program with the display variables that a case gives it; the others stay the
// test's (an empty value stands for an unset variable).
class PlatformChoice : public ::testing::Test {
protected:
    void SetDisplays(const QString& platform, const QString& wayland, const QString& x11)
    {
        m_program.SetVariable(QStringLiteral("QT_QPA_PLATFORM"), platform);
        m_program.SetVariable(QStringLiteral("WAYLAND_DISPLAY"), wayland);
        m_program.SetVariable(QStringLiteral("DISPLAY"), x11);
    }

    // The program run under a Weston of its own (tests/support/with-weston), with the platform
    // variable that the case gives it in place of the wrapper's; libwayland writes every
    // message the program exchanges with a compositor to stderr.
    void StartOnWeston(const QString& platform)
    {
        m_program.SetVariable(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        m_program.SetVariable(QStringLiteral("CHOSEN_PLATFORM"), platform);
        ASSERT_TRUE(m_program.Start({QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("echo \"$DISPLAY\"; QT_QPA_PLATFORM=$CHOSEN_PLATFORM exec \"$0\""),
                                     QStringLiteral(DRAVIK_BINARY)},
                                    QStringLiteral(WITH_WESTON)));
        const std::optional<QByteArray> display = m_program.ReadOutputLine(kAppearTimeoutMs);
        ASSERT_TRUE(display) << m_program.ErrorOutput().right(2000).toStdString();
        m_westonsXServer = QString::fromLocal8Bit(display->trimmed());
    }

    // Whether the program has told a compositor the main window's title.
    bool TitledOnWayland()
    {
        return m_program.ErrorOutput().contains("set_title(\"" + kMainTitle.toUtf8() + "\")");
    }

    // The run's end when it ends by itself: exit code and stderr.
    void ExpectExit(int code, const char* what)
    {
        ASSERT_TRUE(m_program.WaitForExit(kExitTimeoutMs)) << what << ": the run did not end";
        EXPECT_EQ(m_program.ExitStatus(), QProcess::NormalExit) << what << ": it ends, not aborts";
        EXPECT_EQ(m_program.ExitCode(), code) << what;
    }

    ProgramProcess m_program;
    QString m_westonsXServer;
};

} // namespace

TEST_F(PlatformChoice, WithoutADisplayItSaysSoInOneLineAndExitsWithOne)
{
    struct Case {
        const char* what;
        QString platform, wayland, x11;
    };
    const Case cases[] = {
        {"no display at all", {}, {}, {}},
        {"a compositor's name that nothing answers at", {}, QStringLiteral("no-such-compositor"), {}},
        {"an X display that nothing answers at", {}, {}, QStringLiteral(":987")},
        {"the user's Wayland platform, without a compositor", QStringLiteral("wayland"), {}, QStringLiteral(":987")},
        {"the user's X11 platform, without an X server", QStringLiteral("xcb"), QStringLiteral("no-such-compositor"), {}},
    };
    for (const Case& c : cases) {
        SetDisplays(c.platform, c.wayland, c.x11);
        ASSERT_TRUE(m_program.Start({}));
        ExpectExit(1, c.what);
        const QByteArray errors = m_program.ErrorOutput();
        EXPECT_EQ(errors.count('\n'), 1) << c.what << ": " << errors.toStdString();
        EXPECT_TRUE(errors.startsWith("dravik: no display")) << c.what << ": " << errors.toStdString();
    }
}

TEST_F(PlatformChoice, OnAWaylandSessionTheProgramIsANativeClient)
{
    ASSERT_NO_FATAL_FAILURE(StartOnWeston({}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return TitledOnWayland() || !m_program.IsRunning(); }, kAppearTimeoutMs));
    EXPECT_TRUE(TitledOnWayland()) << m_program.ErrorOutput().right(2000).toStdString();
    X11Client westonsXServer(m_westonsXServer);
    ASSERT_TRUE(westonsXServer.IsConnected());
    EXPECT_TRUE(westonsXServer.FindWindows(kMainTitle).empty()) << "no window on the X server beside";
}

TEST_F(PlatformChoice, ThePlatformThatTheUserSetWins)
{
    ASSERT_NO_FATAL_FAILURE(StartOnWeston(QStringLiteral("xcb")));
    X11Client westonsXServer(m_westonsXServer);
    ASSERT_TRUE(westonsXServer.IsConnected());
    EXPECT_NE(westonsXServer.WaitForWindow(kMainTitle, kAppearTimeoutMs), 0u) << "on X11, as asked";
    EXPECT_FALSE(TitledOnWayland());
}
