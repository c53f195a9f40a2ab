#include "EglBinding.h"

#include "ComposedSurface.h"
#include "PixelFormatChoice.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace {

// Holds the pixel format set on a window; being a property of the widget, it ends with the window.
constexpr char pixelFormatProperty[] = "eglPixelFormat";
constexpr int kChannelBits = 8;

HGLRC ToHandle(EGLContext context)
{
    return static_cast<HGLRC>(context);
}

EGLContext ToEgl(HGLRC context)
{
    return static_cast<EGLContext>(context);
}

ComposedSurface* Composed(HDC hdc)
{
    return static_cast<ComposedSurface*>(hdc);
}

// The display and its pixel formats, format n at configs[n - 1] described by descriptions[n - 1].
struct DisplayFormats {
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<EGLConfig> configs;
    std::vector<PIXELFORMATDESCRIPTOR> descriptions;

    int Count() const { return int(configs.size()); }
    bool Has(int index) const { return index >= 1 && index <= Count(); }
    EGLConfig Config(int index) const { return configs[index - 1]; }
};

EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

bool Offered(EGLDisplay display, EGLConfig config)
{
    const auto value = [&](EGLint attribute) { return Attribute(display, config, attribute); };
    const EGLint alpha = value(EGL_ALPHA_SIZE);
    return (value(EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) && (value(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)
        && value(EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER && value(EGL_RED_SIZE) == kChannelBits
        && value(EGL_GREEN_SIZE) == kChannelBits && value(EGL_BLUE_SIZE) == kChannelBits
        && (alpha == 0 || alpha == kChannelBits);
}

PIXELFORMATDESCRIPTOR Describe(EGLDisplay display, EGLConfig config)
{
    const auto value = [&](EGLint attribute) { return BYTE(Attribute(display, config, attribute)); };
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cRedBits = kChannelBits;
    format.cRedShift = 16;
    format.cGreenBits = kChannelBits;
    format.cGreenShift = 8;
    format.cBlueBits = kChannelBits;
    format.cBlueShift = 0;
    format.cColorBits = 3 * kChannelBits;
    format.cAlphaBits = value(EGL_ALPHA_SIZE);
    format.cAlphaShift = format.cAlphaBits ? 24 : 0;
    format.cDepthBits = value(EGL_DEPTH_SIZE);
    format.cStencilBits = value(EGL_STENCIL_SIZE);
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

DisplayFormats OpenedDisplay()
{
    DisplayFormats formats;
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return formats;
    formats.display = display;
    EGLint count = 0;
    eglGetConfigs(display, nullptr, 0, &count);
    std::vector<EGLConfig> all(std::size_t(std::max(count, 0)));
    eglGetConfigs(display, all.data(), count, &count);
    all.resize(std::size_t(std::max(count, 0)));
    for (EGLConfig config : all) {
        if (Offered(display, config)) {
            formats.configs.push_back(config);
            formats.descriptions.push_back(Describe(display, config));
        }
    }
    return formats;
}

// Opened at the first need and kept for the process: it depends on no connection of Qt's.
const DisplayFormats& Formats()
{
    static const DisplayFormats formats = OpenedDisplay();
    return formats;
}

// The display, with desktop OpenGL bound on the calling thread. EGL binds its client API per
// thread, OpenGL ES by default: a display opened on another thread (the driver's warm-up) would
// leave this one making and releasing OpenGL ES contexts, which draw nothing of the views' calls.
const DisplayFormats& FormatsForGl()
{
    const DisplayFormats& formats = Formats();
    thread_local const bool bound = formats.display != EGL_NO_DISPLAY && eglBindAPI(EGL_OPENGL_API);
    static const DisplayFormats none;
    return bound ? formats : none;
}

// The configuration set on the surface's window; null when none is.
EGLConfig ConfigOf(const ComposedSurface& surface)
{
    const QWidget* widget = surface.Widget();
    const int index = widget ? widget->property(pixelFormatProperty).toInt() : 0;
    return Formats().Has(index) ? Formats().Config(index) : nullptr;
}

} // namespace

void EglBinding::OpenDisplay()
{
    Formats();
}

HDC EglBinding::GetDC(HWND hWnd)
{
    const DisplayFormats& formats = Formats();
    if (formats.display == EGL_NO_DISPLAY || !hWnd)
        return nullptr;
    return new ComposedSurface(hWnd, formats.display);
}

void EglBinding::ReleaseDC(HWND, HDC hdc)
{
    delete Composed(hdc);
}

int EglBinding::ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request)
{
    if (!hdc || !request)
        return 0;
    return ClosestPixelFormat(Formats().descriptions, *request);
}

int EglBinding::DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, PIXELFORMATDESCRIPTOR* description)
{
    if (!hdc)
        return 0;
    const DisplayFormats& formats = Formats();
    if (!description)
        return formats.Count();
    if (nBytes < sizeof *description || !formats.Has(iPixelFormat))
        return 0;
    *description = formats.descriptions[iPixelFormat - 1];
    return formats.Count();
}

BOOL EglBinding::SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    QWidget* widget = hdc ? Composed(hdc)->Widget() : nullptr;
    if (!widget || !Formats().Has(iPixelFormat))
        return FALSE;
    const QVariant current = widget->property(pixelFormatProperty);
    if (current.isValid())
        return current.toInt() == iPixelFormat;
    widget->setProperty(pixelFormatProperty, iPixelFormat);
    return TRUE;
}

HGLRC EglBinding::CreateContext(HDC hdc)
{
    const EGLConfig config = hdc ? ConfigOf(*Composed(hdc)) : nullptr;
    if (!config)
        return nullptr;
    // Desktop GL in its compatibility profile, as the views' fixed-function calls need.
    const EGLContext context = eglCreateContext(FormatsForGl().display, config, EGL_NO_CONTEXT, nullptr);
    return context == EGL_NO_CONTEXT ? nullptr : ToHandle(context);
}

BOOL EglBinding::MakeCurrent(HDC hdc, HGLRC hglrc)
{
    const EGLDisplay display = FormatsForGl().display;
    if (display == EGL_NO_DISPLAY)
        return FALSE;
    if (!hglrc)
        return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    const EGLConfig config = hdc ? ConfigOf(*Composed(hdc)) : nullptr;
    // A surface whose window has gone has no buffer to be current on.
    const EGLSurface buffer = config ? Composed(hdc)->Buffer(config) : EGL_NO_SURFACE;
    if (buffer != EGL_NO_SURFACE && eglGetCurrentContext() == ToEgl(hglrc) && eglGetCurrentSurface(EGL_DRAW) == buffer)
        return TRUE;
    if (buffer != EGL_NO_SURFACE && eglMakeCurrent(display, buffer, buffer, ToEgl(hglrc)))
        return TRUE;
    // A failed switch leaves the thread without a context rather than with a half-bound one.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return FALSE;
}

HGLRC EglBinding::GetCurrentContext()
{
    return FormatsForGl().display == EGL_NO_DISPLAY ? nullptr : ToHandle(eglGetCurrentContext());
}

BOOL EglBinding::DeleteContext(HGLRC hglrc)
{
    const EGLDisplay display = FormatsForGl().display;
    if (display == EGL_NO_DISPLAY || !hglrc)
        return FALSE;
    // EGL would keep a current context alive until released; deleting it releases it at once.
    if (eglGetCurrentContext() == ToEgl(hglrc))
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return eglDestroyContext(display, ToEgl(hglrc));
}

BOOL EglBinding::SwapBuffers(HDC hdc)
{
    return hdc && Composed(hdc)->Present();
}
