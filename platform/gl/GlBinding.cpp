#include "GlBinding.h"

#include <utility>

namespace {

GlBinding*& InstalledBinding()
{
    static GlBinding* installed = &GlBinding::Default();
    return installed;
}

} // namespace

GlBinding& GlBinding::Current()
{
    return *InstalledBinding();
}

GlBinding* GlBinding::Install(GlBinding* binding)
{
    return std::exchange(InstalledBinding(), binding);
}

HDC GetDC(HWND hWnd)
{
    return GlBinding::Current().GetDC(hWnd);
}

int ReleaseDC(HWND hWnd, HDC hdc)
{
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
