#include "support/AppFixture.h"

#include "support/PaintCounter.h"
#include "support/ProgramProcess.h"

#include "frames/MainFrame.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "view/RenderView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWidget>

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
    ASSERT_TRUE(m_app->InitInstance());
    Pump(50);
}

int AppFixture::ExitApp()
{
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->SendMessage(WM_CLOSE);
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

bool AppFixture::WaitForPaint(CRenderView* view, int timeoutMs)
{
    PaintCounter counter(view->m_hWnd);
    QElapsedTimer timer;
    timer.start();
    while (counter.Count() == 0 && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    // Give the swapped frame time to reach the server before anyone reads it back.
    QTest::qWait(20);
    return counter.Count() > 0;
}

QImage AppFixture::Grab(QWidget* widget)
{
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
