/*
 * Drives the running program through its commands and window states and reads the resulting titles
 * and icons back. Titles come from two places: GetWindowText gives the frame's own text, and
 * windowTitle on its widget gives the caption the desktop gets, which differs while a document
 * window is maximised. Each activation or state change made directly on a window is followed by a
 * wait for the event loop to settle, because the title is only compared once the change has been
 * worked through.
 */
#include "FrameFixture.h"
#include "ForeignWindow.h"
#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"

#include "frames/MainFrame.h"
#include "platform/docview/frames/MDIChildWnd.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

TEST_F(FrameFixture, FrameTitleNamesTheActiveDocumentWithoutWindowNumber)
{
    StartProgram();
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model1");
    EXPECT_EQ(ActiveDocumentWindow()->GetWindowText(), "Model1");
    // A second window on the same document numbers both of them, so the first turns from Model1
    // into Model1:1, while the frame goes on naming the document alone.
    RunCommand(ID_WINDOW_NEW);
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->GetWindowText(), "Model1:1");
    EXPECT_EQ(windows[1]->GetWindowText(), "Model1:2");
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model1");
    RunCommand(ID_FILE_NEW);
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model2");
    MainFrame()->MDIActivate(windows[0]);
    EventLoopWait::UntilSettled();
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model1");
    // Three windows are open here, two on Model1 and one on Model2, yet two closes empty the list:
    // closing a document takes all its windows along.
    RunCommand(ID_FILE_CLOSE);
    RunCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane");
}

TEST_F(FrameFixture, FrameTitleIsTheProgramAloneWhileTheDocumentWindowIsMaximised)
{
    StartProgram();
    ActiveDocumentWindow()->SubWindow()->showMaximized();
    EventLoopWait::UntilSettled();
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane");
    RunCommand(ID_WINDOW_NEW);
    EXPECT_TRUE(ActiveDocumentWindow()->SubWindow()->isMaximized());
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane");
    // The caption is the desktop's: it adds the maximised window's title, as desktops do.
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), "Morvane - [Model1:2]");
    ActiveDocumentWindow()->SubWindow()->showNormal();
    EventLoopWait::UntilSettled();
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model1");
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), "Morvane - Model1");
}

TEST_F(FrameFixture, WindowsCarryTheirIcons)
{
    StartProgram();
    const QIcon frameIcon = MainFrame()->m_hWnd->windowIcon();
    const QIcon documentIcon = ActiveDocumentWindow()->m_hWnd->windowIcon();
    // The lists compare in order, so the 32 pixel picture has to come first.
    EXPECT_EQ(frameIcon.availableSizes(), QList<QSize>({QSize(32, 32), QSize(16, 16)}));
    EXPECT_EQ(documentIcon.availableSizes(), QList<QSize>({QSize(32, 32), QSize(16, 16)}));
    // Both icons offer the same sizes, so only the pixels can tell them apart.
    EXPECT_NE(frameIcon.pixmap(32).toImage(), documentIcon.pixmap(32).toImage());
}

TEST_F(FrameFixture, FrameTitleKeepsTheActiveDocumentWhileAnotherProgramIsActive)
{
    if (ComposedScreen::IsWayland())
        GTEST_SKIP() << "the other program's window is an X client's";
    StartProgram();
    RunCommand(ID_FILE_NEW);
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_EQ(MainFrame()->GetWindowText(), "Morvane - Model2");

    ForeignWindow other;
    ASSERT_TRUE(other.TakeFocus());
    // Qt reports no active window once the focus has gone to another program. That news comes
    // through the event loop, so it is waited for before the title is read.
    ASSERT_TRUE(EventLoopWait::Until([] { return QApplication::activeWindow() == nullptr; }));
    EventLoopWait::UntilSettled();
    EXPECT_EQ(ActiveDocumentWindow(), windows[1]);
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model2");
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle(), "Morvane - Model2");

    // A window activated from outside while the program stays inactive, as the desktop's
    // requests do, becomes the active one and names the title.
    MainFrame()->MDIActivate(windows[0]);
    EventLoopWait::UntilSettled();
    EXPECT_EQ(ActiveDocumentWindow(), windows[0]);
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model1");

    ASSERT_TRUE(EventLoopWait::UntilActive(MainFrame()->m_hWnd));
    EventLoopWait::UntilSettled();
    EXPECT_EQ(ActiveDocumentWindow(), windows[0]);
    EXPECT_EQ(MainFrame()->GetWindowText(), "Morvane - Model1");
}
