#pragma once

#include "app/DravikApp.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class CMainFrame;
class CMDIChildWnd;
class CRenderView;
class QWidget;

// Runs the application in the test's own process, with fresh XDG folders: start-up as the
// program does it, real windows on the test's X server, and the exit.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up; the command line is the test program's, which has no arguments.
    void StartApp();
    // Closes the main window as the user would and runs the exit; returns its exit code.
    int ExitApp();

    CMainFrame* MainFrame() const;
    CMDIChildWnd* ActiveDocumentWindow() const;
    // The render view of a document window (the active one by default).
    CRenderView* RenderViewOf(CMDIChildWnd* frame = nullptr) const;
    std::vector<CMDIChildWnd*> DocumentWindows() const;

    // Lets Qt deliver what is pending, including paints and deferred deletions; given a time, runs
    // the event loop for that long, idle-time updates included.
    static void Pump(int milliseconds = 0);
    // Waits until the view has been painted at least once more.
    static bool WaitForPaint(CRenderView* view, int timeoutMs = 3000);
    // What the X server shows of a native window.
    static QImage Grab(QWidget* widget);

    QString ConfigPath(const QString& relative) const;
    QString ProfilePath() const { return ConfigPath(QStringLiteral("Morvane/Dravik.conf")); }
    // Writes a profile file before the start.
    void WriteProfile(const QString& contents) const;
    // The value of an entry read straight from the profile file; empty when absent.
    QString ProfileValue(const QString& section, const QString& entry) const;

    QTemporaryDir m_scratch;
    std::unique_ptr<CDravikApp> m_app;
};
