// The settings when a run ends abnormally: the program runs as a process on an X server of the
// test's own, which the test kills under it, or the program itself is killed with SIGKILL. What
// the user chose must be in the profile all the same.
#include "support/FileReplacements.h"
#include "support/ProgramProcess.h"
#include "support/X11Client.h"
#include "support/XKeyboard.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int kWaitMs = 20000;
const QString kMainTitle = QStringLiteral("Morvane - Model1");
const QString kColorDialogTitle = QStringLiteral("Select Color");

class SettingsKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server tells its display number on the descriptor that -displayfd names.
        ASSERT_TRUE(m_server.Start({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                    QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                    QStringLiteral("tcp")},
                                   QStringLiteral("Xvfb")));
        const std::optional<QByteArray> number = m_server.ReadOutputLine(kWaitMs);
        ASSERT_TRUE(number) << m_server.ErrorOutput().constData();
        m_display = QStringLiteral(":") + QString::fromLatin1(number->trimmed());
        // The keys that the test presses go through XTest to the display of $DISPLAY.
        m_testDisplay = qgetenv("DISPLAY");
        qputenv("DISPLAY", m_display.toLocal8Bit());
        m_program.SetVariable(QStringLiteral("DISPLAY"), m_display);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ProfilePath()).absolutePath()));
        m_writes.emplace(ProfilePath());
        ASSERT_TRUE(m_writes->IsWatching());
    }

    void TearDown() override
    {
        m_program.End();
        m_server.End();
        qputenv("DISPLAY", m_testDisplay);
    }

    QString ProfilePath() const { return m_program.Path(QStringLiteral("config/Morvane/Dravik.conf")); }
    QString Profile(const QString& key) const { return QSettings(ProfilePath(), QSettings::IniFormat).value(key).toString(); }

    std::string Diagnostics() { return m_program.ErrorOutput().toStdString(); }

    // Starts the program and waits for its main window, with the keyboard focus on it.
    void StartProgram()
    {
        ASSERT_TRUE(m_program.Start({}));
        m_x.emplace(m_display);
        ASSERT_TRUE(m_x->IsConnected());
        m_mainWindow = m_x->WaitForWindow(kMainTitle, kWaitMs, [this] { return !m_program.WaitForExit(20); });
        ASSERT_NE(m_mainWindow, 0u) << Diagnostics();
        ASSERT_TRUE(m_x->Focus(m_mainWindow));
    }

    // Chooses the background colour as a user does from the keyboard: Tab into the panel, its
    // list of what the tab order passes over (Shift+F10), which opens on its first entry, then
    // the colour dialog's HTML field (Alt+H) and Return.
    void ChooseBackgroundColour(const char* hexDigits)
    {
        ASSERT_TRUE(XKeyboard::Press("Tab", false, false));
        ASSERT_TRUE(XKeyboard::Press("F10", false, true));
        ASSERT_TRUE(XKeyboard::Press("Return", false, false));
        const X11Client::WindowId dialog = m_x->WaitForWindow(kColorDialogTitle, kWaitMs);
        ASSERT_NE(dialog, 0u) << Diagnostics();
        // Keys that reach the main window meanwhile are dropped: it is blocked by the dialog.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_x->FocusedWindow() == dialog; }, kWaitMs));
        ASSERT_TRUE(XKeyboard::Press("h", false, false, true));
        ASSERT_TRUE(XKeyboard::Press("numbersign", false, true));
        for (const char* digit = hexDigits; *digit; ++digit)
            ASSERT_TRUE(XKeyboard::Press(QByteArray(1, *digit).constData(), false, false));
        ASSERT_TRUE(XKeyboard::Press("Return", false, false));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_x->FindWindows(kColorDialogTitle).empty(); }, kWaitMs));
    }

    void ExpectBackground(int red, int green, int blue) const
    {
        EXPECT_EQ(Profile(QStringLiteral("OpenGL back color/Red")), QString::number(red));
        EXPECT_EQ(Profile(QStringLiteral("OpenGL back color/Green")), QString::number(green));
        EXPECT_EQ(Profile(QStringLiteral("OpenGL back color/Blue")), QString::number(blue));
    }

    ProgramProcess m_server;
    ProgramProcess m_program;
    QString m_display;
    QByteArray m_testDisplay;
    std::optional<X11Client> m_x;
    X11Client::WindowId m_mainWindow = 0;
    std::optional<FileReplacements> m_writes;
};

TEST_F(SettingsKept, AColourChosenJustBeforeTheDisplayGoesAwayIsKept)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(ChooseBackgroundColour("0a141e"));
    ::kill(pid_t(m_server.ProcessId()), SIGKILL);
    ASSERT_TRUE(m_program.WaitForExit(kWaitMs)) << "the run goes on without its display";
    EXPECT_TRUE(m_program.ErrorOutput().contains("The X11 connection broke")) << Diagnostics();
    ExpectBackground(10, 20, 30);
    EXPECT_EQ(Profile(QStringLiteral("OpenGL light ambient color/Red")), QStringLiteral("200"));
    EXPECT_EQ(m_writes->Count(), 1) << "one write for the colour, none at idle or at the end";
}

TEST_F(SettingsKept, AColourAndAnOpenedFileReachTheProfileSoonEachInOneWrite)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_FALSE(QFile::exists(ProfilePath())) << "nothing is written while nothing changes";
    ASSERT_NO_FATAL_FAILURE(ChooseBackgroundColour("ff8000"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Profile(QStringLiteral("OpenGL back color/Green")) == "128"; }, kWaitMs))
        << "the colour never reached the profile";
    ExpectBackground(255, 128, 0);
    EXPECT_EQ(m_writes->Count(), 1);

    // Opened as the desktop opens it: the request handed to the running program.
    const QString model = m_program.Path(QStringLiteral("model.wrl"));
    QFile(model).open(QIODevice::WriteOnly);
    ProgramProcess desktop(m_program.Home());
    desktop.SetVariable(QStringLiteral("DISPLAY"), m_display);
    ASSERT_TRUE(desktop.Start({QStringLiteral("-dde"), model}));
    ASSERT_TRUE(desktop.WaitForExit(kWaitMs));
    EXPECT_EQ(desktop.ExitCode(), 0) << desktop.ErrorOutput().constData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Profile(QStringLiteral("Recent File List/File1")) == model; }, kWaitMs))
        << "the opened file never reached the profile";
    EXPECT_EQ(m_writes->Count(), 2);

    ::kill(pid_t(m_program.ProcessId()), SIGKILL);
    ASSERT_TRUE(m_program.WaitForExit(kWaitMs));
    ExpectBackground(255, 128, 0);
    EXPECT_EQ(Profile(QStringLiteral("Recent File List/File1")), model);
}

} // namespace
