#pragma once

#include "app/DravikApp.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class CMainFrame;
class CMDIChildWnd;
class CRenderView;
class PaintWatch;
class QWidget;

// Runs the application in the test's own process, with fresh XDG folders: start-up as the
// program does it, real windows on the test's X server, and the exit.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up; the command line is the test program's, which has no arguments. Returns once
    // the main window is on the screen and every view has drawn its first frame.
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
    // A wait that only a fault runs out of, however busy the machine.
    static constexpr int kPatienceMs = 20000;
    // Runs the event loop, as the program's, idle-time updates and deferred deletions included,
    // until `condition` holds; false when it still does not after `timeoutMs`. The condition is
    // looked at after every pass, and a pass comes at least every few milliseconds, so it may
    // watch what another process does as well.
    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs);
    // Waits until the view has been painted at least once more and its frame has reached the X
    // server.
    static bool WaitForPaint(CRenderView* view, int timeoutMs = kPatienceMs);
    // Returns once every frame swapped so far shows: the X server has carried it out, or the
    // compositor has shown it.
    static void AwaitSwappedFrames();
    // Whether the view of every document window has drawn what the watch saw it owe.
    bool ViewsHavePainted(const PaintWatch& paints) const;
    // What the X server shows of a native window, or the compositor of a composed one.
    static QImage Grab(QWidget* widget);

    QString ConfigPath(const QString& relative) const;
    QString ProfilePath() const { return ConfigPath(QStringLiteral("Morvane/Dravik.conf")); }
    // Writes a profile file before the start.
    void WriteProfile(const QString& contents) const;
    // The value of an entry read straight from the profile file; empty when absent.
    QString ProfileValue(const QString& section, const QString& entry) const;

    // Runs the start-up of m_app and waits as StartApp does.
    void RunStartUp();

    QTemporaryDir m_scratch;
    std::unique_ptr<CDravikApp> m_app;
};
