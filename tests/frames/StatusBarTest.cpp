/*
 * Checks the status bar's panes and its lock indicators. The first test fixes the order that
 * PaneText indexes: the message pane, then Caps, Num and Scroll Lock. The second toggles each lock
 * on the X server, waits for its pane to follow, and switches it back.
 */
#include "FrameFixture.h"
#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"
#include "support/XKeyboard.h"

#include "frames/MainFrame.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

TEST_F(FrameFixture, StatusBarHasTheMessagePaneAndThreeLockPanes)
{
    StartProgram();
    CStatusBar& bar = MainFrame()->m_wndStatusBar;
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetItemID(0), 0u);
    EXPECT_EQ(bar.GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(bar.GetItemID(2), ID_INDICATOR_NUM);
    EXPECT_EQ(bar.GetItemID(3), ID_INDICATOR_SCRL);
    EXPECT_EQ(PaneText(0), "Ready");
    EXPECT_TRUE(bar.StatusBar()->isSizeGripEnabled());
    const QList<QLabel*> panes = bar.StatusBar()->findChildren<QLabel*>();
    ASSERT_EQ(panes.size(), 4);
    // The widths are tested as proportions of the screen and of the message pane, so the test is
    // not tied to one resolution.
    EXPECT_GE(panes[0]->width(), QGuiApplication::primaryScreen()->geometry().width() / 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(panes[i]->width(), panes[0]->width() / 4);
}

TEST_F(FrameFixture, LockPanesShowTheirTextWhileTheLockIsOn)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "the lock lights are the X server's; on Wayland the panes stay blank";
    struct LockCase {
        XKeyboard::LockKey key;
        int pane;
        const char* text;
        // Some keymaps (the test server's among them) give Scroll Lock no lock of its own.
        bool alwaysLocks;
    };
    const LockCase locks[] = {
        {XKeyboard::LockKey::Caps, 1, "CAP", true},
        {XKeyboard::LockKey::Num, 2, "NUM", true},
        {XKeyboard::LockKey::Scroll, 3, "SCRL", false},
    };
    StartProgram();
    for (const LockCase& lock : locks) {
        // Toggle flips the lock, so one that was already on would be switched off and the rest of
        // the pass would test the reverse.
        ASSERT_FALSE(XKeyboard::IsOn(lock.key)) << lock.text;
        EXPECT_EQ(PaneText(lock.pane), "") << lock.text;
        ASSERT_TRUE(XKeyboard::Toggle(lock.key));
        // The server has taken the key press, and its light with it.
        const bool locked = XKeyboard::IsOn(lock.key);
        if (lock.alwaysLocks) {
            ASSERT_TRUE(locked) << lock.text;
        }
        // Nothing was switched on here, so the pass skips the second toggle as well.
        if (!locked) {
            EventLoopWait::UntilSettled();
            EXPECT_EQ(PaneText(lock.pane), "") << lock.text << " shows only while the server's light is on";
            continue;
        }
        EXPECT_TRUE(EventLoopWait::Until([&] { return PaneText(lock.pane) == lock.text; })) << lock.text;
        for (int other = 1; other <= 3; ++other) {
            if (other != lock.pane) {
                EXPECT_EQ(PaneText(other), "") << lock.text;
            }
        }
        // Switching the lock off again matters for the next pass, which expects the other panes to
        // be blank.
        ASSERT_TRUE(XKeyboard::Toggle(lock.key));
        EXPECT_TRUE(EventLoopWait::Until([&] { return PaneText(lock.pane).isEmpty(); })) << lock.text;
    }
}
