/*
 * Routes the free GL functions to one binding object. Each call asks Current() afresh, which gives
 * the installed binding or else the platform's default, and passes its arguments on. The bindings
 * cast a handle to their own surface type unchecked, so a handle must go back to the binding that
 * made it: Install must not switch bindings while surfaces or contexts are in use.
 */
#include "GlBinding.h"

#include "ComposedSurface.h"
#include "EglBinding.h"
#include "GlxBinding.h"

#include <QGuiApplication>
#include <QWidget>

#include <utility>

namespace {

// Not owned: whoever installs a binding keeps it alive until it is replaced.
GlBinding* s_installed = nullptr;

} // namespace

GlBinding& GlBinding::Current()
{
    return s_installed ? *s_installed : Default();
}

GlBinding& GlBinding::Default()
{
    // Asked at every use, as the application that sets the platform may come after the first.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Local statics, so each binding is built only when its platform is first met.
        static EglBinding egl;
        return egl;
    }
    static GlxBinding glx;
    return glx;
}

GlBinding* GlBinding::Install(GlBinding* binding)
{
    return std::exchange(s_installed, binding);
}

bool GlBinding::IsComposedSurface(const QWidget* widget)
{
    return ComposedSurface::Of(widget) != nullptr;
}

HDC GetDC(HWND hWnd)
{
    return GlBinding::Current().GetDC(hWnd);
}

int ReleaseDC(HWND hWnd, HDC hdc)
{
    // Null, as a failed GetDC gives, stops here; 1 means only that the binding was called, since
    // its ReleaseDC returns nothing.
    if (!hdc)
        return 0;
    GlBinding::Current().ReleaseDC(hWnd, hdc);
    return 1;
}

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd)
{
    return GlBinding::Current().ChoosePixelFormat(hdc, ppfd);
}

int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, PIXELFORMATDESCRIPTOR* ppfd)
{
    return GlBinding::Current().DescribePixelFormat(hdc, iPixelFormat, nBytes, ppfd);
}

BOOL SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd)
{
    return GlBinding::Current().SetPixelFormat(hdc, iPixelFormat, ppfd);
}

HGLRC wglCreateContext(HDC hdc)
{
    return GlBinding::Current().CreateContext(hdc);
}

BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    return GlBinding::Current().MakeCurrent(hdc, hglrc);
}

HGLRC wglGetCurrentContext()
{
    return GlBinding::Current().GetCurrentContext();
}

BOOL wglDeleteContext(HGLRC hglrc)
{
    return GlBinding::Current().DeleteContext(hglrc);
}

BOOL SwapBuffers(HDC hdc)
{
    return GlBinding::Current().SwapBuffers(hdc);
}
