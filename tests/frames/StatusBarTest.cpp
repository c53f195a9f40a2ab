#include "FrameFixture.h"
#include "XKeyboard.h"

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
    EXPECT_GE(panes[0]->width(), QGuiApplication::primaryScreen()->geometry().width() / 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(panes[i]->width(), panes[0]->width() / 4);
}

TEST_F(FrameFixture, CapsLockShowsCapWhileItIsOn)
{
    StartProgram();
    ASSERT_FALSE(XKeyboard::IsOn(XKeyboard::LockKey::Caps));
    EXPECT_EQ(PaneText(1), "");
    ASSERT_TRUE(XKeyboard::Toggle(XKeyboard::LockKey::Caps));
    EXPECT_TRUE(WaitUntil([&] { return PaneText(1) == "CAP"; })) << PaneText(1).toStdString();
    EXPECT_EQ(PaneText(2), "");
    EXPECT_EQ(PaneText(3), "");
    ASSERT_TRUE(XKeyboard::Toggle(XKeyboard::LockKey::Caps));
    EXPECT_TRUE(WaitUntil([&] { return PaneText(1).isEmpty(); })) << PaneText(1).toStdString();
}

TEST_F(FrameFixture, NumLockShowsNumWhileItIsOn)
{
    StartProgram();
    const bool initially = XKeyboard::IsOn(XKeyboard::LockKey::Num);
    EXPECT_EQ(PaneText(2), initially ? "NUM" : "");
    ASSERT_TRUE(XKeyboard::Toggle(XKeyboard::LockKey::Num));
    EXPECT_TRUE(WaitUntil([&] { return PaneText(2) == (initially ? "" : "NUM"); }));
    ASSERT_TRUE(XKeyboard::Toggle(XKeyboard::LockKey::Num));
    EXPECT_TRUE(WaitUntil([&] { return PaneText(2) == (initially ? "NUM" : ""); }));
}
