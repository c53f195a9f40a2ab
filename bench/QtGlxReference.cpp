// The Qt reference: plain native GLX windows showing the view's scene, with no framework around
// them, each WIDTHxHEIGHT (the size of the program's view, which bench_program view-size prints).
// "startup" opens one window that paints once and waits; the other modes are the shared
// benchmarks (BenchModes.h).
//   bench_qt_reference WIDTHxHEIGHT MODE [ARGUMENTS...]
#include "BenchModes.h"
#include "BenchSubject.h"
#include "GlxSceneWindow.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

class ReferenceWindows : public BenchSubject {
public:
    explicit ReferenceWindows(QSize size) : m_size(size) {}

    int WindowCount() const override { return int(m_windows.size()); }

    void OpenWindow() override
    {
        auto window = std::make_unique<GlxSceneWindow>();
        window->resize(m_size);
        window->show();
        if (m_rotating)
            window->StartRotation();
        m_windows.push_back(std::move(window));
    }

    void StartRotation() override
    {
        m_rotating = true;
        for (const auto& window : m_windows)
            window->StartRotation();
    }

    std::vector<long> TicksPerWindow() const override
    {
        std::vector<long> ticks;
        for (const auto& window : m_windows)
            ticks.push_back(window->Ticks());
        return ticks;
    }

    long Frames() const override
    {
        long frames = 0;
        for (const auto& window : m_windows)
            frames += window->Frames();
        return frames;
    }

    QWidget* InputTarget() const override { return m_windows.front().get(); }
    float InputTargetAngle() const override { return m_windows.front()->Angle(); }

    void OnSwapped(std::function<void()> swapped) override
    {
        for (const auto& window : m_windows)
            window->OnSwapped(swapped);
    }

private:
    QSize m_size;
    std::vector<std::unique_ptr<GlxSceneWindow>> m_windows;
    bool m_rotating = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QStringList size = arguments.value(0).split(QLatin1Char('x'));
    const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());
    if (windowSize.isEmpty()) {
        std::fprintf(stderr, "usage: bench_qt_reference WIDTHxHEIGHT MODE [ARGUMENTS...]\n");
        return 2;
    }
    if (arguments.value(1) == QLatin1String("startup")) {
        GlxSceneWindow window;
        window.resize(windowSize);
        window.show();
        return QApplication::exec();
    }
    ReferenceWindows windows(windowSize);
    return RunBenchMode(windows, arguments.mid(1));
}
