/*
 * Starts, drives and ends the application inside the test process. SetUp points the XDG variables
 * into the scratch folder before an application object is made; StartApp then makes one, and
 * RunStartUp waits until its windows have painted. The window lookups go through m_app and its
 * main window, so they need a started application. Waits run the Qt event loop, because the
 * windows paint from it, and reading pixels takes one path on Wayland and another on X11.
 */
#include "support/AppFixture.h"

#include "support/ComposedScreen.h"
#include "support/EventLoopWait.h"

#include "support/PaintCounter.h"
#include "support/PaintWatch.h"
#include "support/ProgramProcess.h"

#include "frames/MainFrame.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "platform/gl/GlxConnection.h"
#include "view/RenderView.h"

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>

void AppFixture::SetUp()
{
    ASSERT_TRUE(m_scratch.isValid());
    // Laid out as for a child process, which can then share the folders.
    ASSERT_TRUE(ProgramProcess::MakeFolders(m_scratch.path()));
    qputenv("XDG_CONFIG_HOME", ConfigPath(QString()).toUtf8());
    qputenv("XDG_DATA_HOME", (m_scratch.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (m_scratch.path() + QStringLiteral("/runtime")).toUtf8());
}

void AppFixture::TearDown()
{
    // Null when a test never started the application. The exit runs here only while a main window
    // is still set, as after a test that returned early on a failed assertion.
    if (m_app) {
        if (m_app->m_pMainWnd)
            ExitApp();
        m_app.reset();
    }
    Pump();
}

void AppFixture::StartApp()
{
    m_app = std::make_unique<CDravikApp>();
    RunStartUp();
}

void AppFixture::RunStartUp()
{
    // Made before InitInstance, so that it also sees the paints owed from the first window on.
    const PaintWatch paints;
    ASSERT_TRUE(m_app->InitInstance());
    // Looked at again and again while the window comes up, so it has to stand one that is not
    // ready: windowHandle() is null until the native window exists. ViewsHavePainted comes last
    // because it uses the main window unchecked.
    const auto shown = [&] {
        const QWindow* window = MainFrame() ? MainFrame()->m_hWnd->windowHandle() : nullptr;
        return window && window->isExposed() && ViewsHavePainted(paints);
    };
    ASSERT_TRUE(WaitUntil(shown)) << "the main window or a view never showed";
}

int AppFixture::ExitApp()
{
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    // Widgets left to deferred deletion by the close go before ExitInstance runs. The application
    // object itself stays until TearDown.
    Pump();
    return m_app->ExitInstance();
}

CMainFrame* AppFixture::MainFrame() const
{
    return static_cast<CMainFrame*>(m_app->m_pMainWnd);
}

CMDIChildWnd* AppFixture::ActiveDocumentWindow() const
{
    return MainFrame()->MDIGetActive();
}

std::vector<CMDIChildWnd*> AppFixture::DocumentWindows() const
{
    return MainFrame()->DocumentWindows();
}

CRenderView* AppFixture::RenderViewOf(CMDIChildWnd* frame) const
{
    if (!frame)
        frame = ActiveDocumentWindow();
    if (!frame)
        return nullptr;
    for (QWidget* child : frame->ClientWidget()->findChildren<QWidget*>())
        if (auto* view = CWnd::FromHandle<CRenderView>(child))
            return view;
    return nullptr;
}

void AppFixture::Pump(int milliseconds)
{
    // processEvents leaves deferred deletions alone here, so they are sent explicitly: first those
    // already waiting, and at the end those that the handled events have posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (milliseconds > 0) {
        // A real event loop, as the program's: the idle-time updates run each time it waits.
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool AppFixture::WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return EventLoopWait::Until(condition, timeoutMs);
}

bool AppFixture::WaitForPaint(CRenderView* view, int timeoutMs)
{
    const PaintCounter counter(view->m_hWnd);
    if (!WaitUntil([&] { return counter.Count() > 0; }, timeoutMs))
        return false;
    AwaitSwappedFrames();
    return true;
}

void AppFixture::AwaitSwappedFrames()
{
    if (ComposedScreen::IsWayland()) {
        if (const CWinApp* app = AfxGetApp(); app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            ComposedScreen::AwaitShownFrames(app->m_pMainWnd->m_hWnd);
        return;
    }
    // The views swap on a connection of their own: once the server has answered on it, it has
    // drawn every frame sent there, before anything that is asked of it afterwards.
    if (Display* connection = GlxConnection::Get())
        XSync(connection, False);
}

// A window without a render view holds nothing up, and with no document windows at all the answer
// is true.
bool AppFixture::ViewsHavePainted(const PaintWatch& paints) const
{
    for (CMDIChildWnd* frame : DocumentWindows())
        if (const CRenderView* view = RenderViewOf(frame); view && !paints.HasPainted(view->m_hWnd))
            return false;
    return true;
}

QImage AppFixture::Grab(QWidget* widget)
{
    if (ComposedScreen::IsWayland())
        return ComposedScreen::Grab(widget);
    // Reads the screen as the server has it, so a frame still on its way is missed; WaitForPaint
    // beforehand rules that out.
    return QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
}

QString AppFixture::ConfigPath(const QString& relative) const
{
    return m_scratch.path() + QStringLiteral("/config/") + relative;
}

void AppFixture::WriteProfile(const QString& contents) const
{
    QDir().mkpath(ConfigPath(QStringLiteral("Morvane")));
    QFile file(ProfilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents.toUtf8());
}

QString AppFixture::ProfileValue(const QString& section, const QString& entry) const
{
    QSettings profile(ProfilePath(), QSettings::IniFormat);
    return profile.value(section + QLatin1Char('/') + entry).toString();
}
