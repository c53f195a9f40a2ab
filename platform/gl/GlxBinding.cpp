#include "GlxBinding.h"

#include "GlxConnection.h"
#include "PixelFormatChoice.h"

#include <QGuiApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <bit>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include <GL/glx.h>

#include "XErrorTrap.h"

struct GlxSurface : WindowSurface {
    GlxSurface(Display* display, Window window, QWidget* widget) : display(display), window(window), widget(widget) {}

    Display* display;
    Window window;
    QPointer<QWidget> widget;
};

namespace {

GlxSurface* Glx(HDC hdc)
{
    return static_cast<GlxSurface*>(hdc);
}

// Holds the pixel format set on a window; being a property of the widget, it ends with the window.
constexpr char pixelFormatProperty[] = "glxPixelFormat";

HGLRC ToHandle(GLXContext context)
{
    return reinterpret_cast<HGLRC>(context);
}

GLXContext ToGlx(HGLRC context)
{
    return reinterpret_cast<GLXContext>(context);
}

int Attribute(Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

// The pixel formats of a visual, format n at configs[n - 1] described by descriptions[n - 1].
struct VisualFormats {
    std::vector<GLXFBConfig> configs;
    std::vector<PIXELFORMATDESCRIPTOR> descriptions;

    int Count() const { return int(configs.size()); }
    bool Has(int index) const { return index >= 1 && index <= Count(); }
    GLXFBConfig Config(int index) const { return configs[index - 1]; }
};

PIXELFORMATDESCRIPTOR Describe(Display* display, GLXFBConfig config, const Visual& visual)
{
    const auto value = [&](int attribute) { return BYTE(Attribute(display, config, attribute)); };
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL
        | (value(GLX_DOUBLEBUFFER) ? PFD_DOUBLEBUFFER : 0) | (value(GLX_STEREO) ? PFD_STEREO : 0);
    format.iPixelType = PFD_TYPE_RGBA;
    format.cRedBits = value(GLX_RED_SIZE);
    format.cRedShift = BYTE(std::countr_zero(visual.red_mask));
    format.cGreenBits = value(GLX_GREEN_SIZE);
    format.cGreenShift = BYTE(std::countr_zero(visual.green_mask));
    format.cBlueBits = value(GLX_BLUE_SIZE);
    format.cBlueShift = BYTE(std::countr_zero(visual.blue_mask));
    format.cColorBits = BYTE(format.cRedBits + format.cGreenBits + format.cBlueBits);
    format.cAlphaBits = value(GLX_ALPHA_SIZE);
    // Alpha sits above the colour channels, as in a 32-bit pixel.
    if (format.cAlphaBits) {
        const unsigned long colour = visual.red_mask | visual.green_mask | visual.blue_mask;
        format.cAlphaShift = BYTE(std::bit_width(colour));
    }
    format.cAccumRedBits = value(GLX_ACCUM_RED_SIZE);
    format.cAccumGreenBits = value(GLX_ACCUM_GREEN_SIZE);
    format.cAccumBlueBits = value(GLX_ACCUM_BLUE_SIZE);
    format.cAccumAlphaBits = value(GLX_ACCUM_ALPHA_SIZE);
    format.cAccumBits = BYTE(format.cAccumRedBits + format.cAccumGreenBits + format.cAccumBlueBits
                             + format.cAccumAlphaBits);
    format.cDepthBits = value(GLX_DEPTH_SIZE);
    format.cStencilBits = value(GLX_STENCIL_SIZE);
    format.cAuxBuffers = value(GLX_AUX_BUFFERS);
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

VisualFormats ScanFormats(Display* display, const XWindowAttributes& window)
{
    const VisualID visual = XVisualIDFromVisual(window.visual);
    int count = 0;
    const std::unique_ptr<GLXFBConfig, decltype(&XFree)> all(
        glXGetFBConfigs(display, XScreenNumberOfScreen(window.screen), &count), &XFree);
    VisualFormats formats;
    for (GLXFBConfig config : std::span(all.get(), all ? count : 0)) {
        const auto has = [&](int attribute, int bit) { return (Attribute(display, config, attribute) & bit) != 0; };
        if (VisualID(Attribute(display, config, GLX_VISUAL_ID)) == visual
            && has(GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT) && has(GLX_RENDER_TYPE, GLX_RGBA_BIT)) {
            formats.configs.push_back(config);
            formats.descriptions.push_back(Describe(display, config, *window.visual));
        }
    }
    return formats;
}

// The scans so far, by display and visual. A scan asks GLX for attributes of every configuration
// of the screen one at a time, hundreds of queries. The binding's connection, and with it its
// configurations, lasts as long as Qt's application.
std::map<std::pair<Display*, VisualID>, VisualFormats>& ScannedFormats()
{
    static std::map<std::pair<Display*, VisualID>, VisualFormats> scanned;
    static QPointer<QObject> scannedFor;
    if (scannedFor != qGuiApp) {
        scanned.clear();
        scannedFor = qGuiApp;
    }
    return scanned;
}

const VisualFormats& FormatsOfVisual(Display* display, const XWindowAttributes& window)
{
    auto& scanned = ScannedFormats();
    const std::pair key(display, XVisualIDFromVisual(window.visual));
    if (const auto found = scanned.find(key); found != scanned.end())
        return found->second;
    return scanned.emplace(key, ScanFormats(display, window)).first->second;
}

// The pixel formats of a surface's window; none when the window is gone.
const VisualFormats& FormatsOf(const GlxSurface& surface)
{
    static const VisualFormats none;
    XErrorTrap trap(surface.display);
    XWindowAttributes window{};
    // The attributes come with a reply, so an error of the request has arrived by then.
    if (!XGetWindowAttributes(surface.display, surface.window, &window) || trap.FailedSoFar())
        return none;
    return FormatsOfVisual(surface.display, window);
}

} // namespace

HDC GlxBinding::GetDC(HWND hWnd)
{
    Display* display = GlxConnection::Get();
    if (!display || !hWnd)
        return nullptr;
    // Only the view and its ancestors become X windows: Qt would make their siblings (menu bar,
    // toolbar, status bar, the panel, splitter handles) native too, each an X window of its own
    // to create, map and flush, which slows the start by some 7 per cent.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    hWnd->setAttribute(Qt::WA_NativeWindow);
    hWnd->setAttribute(Qt::WA_PaintOnScreen);
    hWnd->setAttribute(Qt::WA_NoSystemBackground);
    hWnd->setAttribute(Qt::WA_OpaquePaintEvent);
    const Window window = hWnd->winId();
    if (!window)
        return nullptr;
    // Made on Qt's connection: the window must be on the server before the binding's connection
    // names it.
    GlxConnection::AwaitQtRequests();
    return new GlxSurface(display, window, hWnd);
}

void GlxBinding::ReleaseDC(HWND, HDC hdc)
{
    delete hdc;
}

int GlxBinding::ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request)
{
    if (!hdc || !request)
        return 0;
    return ClosestPixelFormat(FormatsOf(*Glx(hdc)).descriptions, *request);
}

int GlxBinding::DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                                    PIXELFORMATDESCRIPTOR* description)
{
    if (!hdc)
        return 0;
    const VisualFormats& formats = FormatsOf(*Glx(hdc));
    if (!description)
        return formats.Count();
    if (nBytes < sizeof *description || !formats.Has(iPixelFormat))
        return 0;
    *description = formats.descriptions[iPixelFormat - 1];
    return formats.Count();
}

BOOL GlxBinding::SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    const GlxSurface* surface = Glx(hdc);
    if (!surface || !surface->widget || !FormatsOf(*surface).Has(iPixelFormat))
        return FALSE;
    const QVariant current = surface->widget->property(pixelFormatProperty);
    if (current.isValid())
        return current.toInt() == iPixelFormat;
    surface->widget->setProperty(pixelFormatProperty, iPixelFormat);
    return TRUE;
}

HGLRC GlxBinding::CreateContext(HDC hdc)
{
    const GlxSurface* surface = Glx(hdc);
    if (!surface || !surface->widget)
        return nullptr;
    const int index = surface->widget->property(pixelFormatProperty).toInt();
    const VisualFormats& formats = FormatsOf(*surface);
    if (!formats.Has(index))
        return nullptr;
    XErrorTrap trap(surface->display);
    GLXContext context =
        glXCreateNewContext(surface->display, formats.Config(index), GLX_RGBA_TYPE, nullptr, True);
    if (trap.Failed() && context) {
        glXDestroyContext(surface->display, context);
        context = nullptr;
    }
    return ToHandle(context);
}

BOOL GlxBinding::MakeCurrent(HDC hdc, HGLRC hglrc)
{
    if (!hglrc) {
        Display* display = GlxConnection::Get();
        if (!display)
            return FALSE;
        XErrorTrap trap(display);
        return glXMakeCurrent(display, None, nullptr) && !trap.Failed();
    }
    const GlxSurface* surface = Glx(hdc);
    if (!surface)
        return FALSE;
    // Already bound: every paint and panel change asks again, and the answer costs no round trip.
    if (surface->widget && glXGetCurrentContext() == ToGlx(hglrc) && glXGetCurrentDrawable() == surface->window)
        return TRUE;
    XErrorTrap trap(surface->display);
    // A live widget's window is there: the switch then takes no round trip of its own, and a
    // failure shows in the call's result or in an error that the switch's replies brought. Only
    // a surface that outlived its window waits for the server's verdict.
    const bool bound = glXMakeCurrent(surface->display, surface->window, ToGlx(hglrc));
    if (bound && !(surface->widget ? trap.FailedSoFar() : trap.Failed()))
        return TRUE;
    // A failed switch leaves the thread without a context rather than with a half-bound one.
    glXMakeCurrent(surface->display, None, nullptr);
    return FALSE;
}

HGLRC GlxBinding::GetCurrentContext()
{
    return ToHandle(glXGetCurrentContext());
}

BOOL GlxBinding::DeleteContext(HGLRC hglrc)
{
    Display* display = GlxConnection::Get();
    if (!display || !hglrc)
        return FALSE;
    XErrorTrap trap(display);
    // GLX would keep a current context alive until released; deleting it releases it at once.
    if (glXGetCurrentContext() == ToGlx(hglrc))
        glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, ToGlx(hglrc));
    return !trap.Failed();
}

BOOL GlxBinding::SwapBuffers(HDC hdc)
{
    const GlxSurface* surface = Glx(hdc);
    if (!surface)
        return FALSE;
    // The window of a live widget is there to swap: no error trap with every frame. Only a
    // surface that outlived its window needs one, and waits for the server's verdict.
    if (surface->widget) {
        glXSwapBuffers(surface->display, surface->window);
        return TRUE;
    }
    XErrorTrap trap(surface->display);
    glXSwapBuffers(surface->display, surface->window);
    return !trap.Failed();
}
