#include "support/ComposedScreen.h"

#include "support/EventLoopWait.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <memory>

namespace {

// Notes the update request that Qt delivers to a window at the compositor's frame callback.
class CallbackWatch : public QObject {
public:
    explicit CallbackWatch(QWindow* window) : m_window(window) { window->installEventFilter(this); }
    ~CallbackWatch() override { m_window->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        called |= event->type() == QEvent::UpdateRequest;
        return false;
    }
    bool called = false;

private:
    QWindow* m_window;
};

} // namespace

bool ComposedScreen::IsWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

bool ComposedScreen::AwaitShownFrames(QWidget* widget)
{
    QWidget* topLevel = widget->window();
    QWindow* window = topLevel->windowHandle();
    if (!window)
        return false;
    // The callback of a frame comes once Weston has drawn it, but its X11 backend may not have
    // handed that image to the X server yet: frames painted anew after it (a pixel of the window)
    // are called back only once Weston has gone on, with that image long sent.
    for (int frame = 0; frame < 3; ++frame) {
        CallbackWatch watch(window);
        topLevel->update(QRect(0, 0, 1, 1));
        window->requestUpdate();
        if (!EventLoopWait::Until([&] { return watch.called; }))
            return false;
    }
    return true;
}

QImage ComposedScreen::Grab(QWidget* widget)
{
    if (!AwaitShownFrames(widget))
        return {};
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (!display)
        return {};
    const qreal scale = widget->devicePixelRatioF();
    const QPoint origin = widget->mapTo(widget->window(), QPoint()) * scale;
    const QSize size = widget->size() * scale;
    XImage* shown = XGetImage(display.get(), DefaultRootWindow(display.get()), origin.x(), origin.y(),
                              unsigned(size.width()), unsigned(size.height()), AllPlanes, ZPixmap);
    if (!shown)
        return {};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, QRgb(0xFF000000u | XGetPixel(shown, x, y)));
    XDestroyImage(shown);
    return image;
}
