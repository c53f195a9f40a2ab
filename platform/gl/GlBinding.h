#pragma once

#include "AfxTypes.h"
#include "PixelFormatDescriptor.h"

class QWidget;

// Opaque handles of the windowing system's OpenGL binding; each binding derives its surfaces.
struct WindowSurface {
    virtual ~WindowSurface() = default;
};
using HDC = WindowSurface*;
struct RenderingContext;
using HGLRC = RenderingContext*;

// The windowing system's OpenGL binding: pixel formats, rendering contexts and buffer swaps on a
// window's own drawing surface. One implementation per windowing system; the program reaches the
// installed one through the free functions below.
class GlBinding {
public:
    virtual ~GlBinding() = default;

    // The drawing surface of a window as the binding sees it; makes the window a native surface
    // that the binding can draw on. Null when the window cannot have one.
    virtual HDC GetDC(HWND hWnd) = 0;
    virtual void ReleaseDC(HWND hWnd, HDC hdc) = 0;

    // Index (from 1) of the available format closest to the request, 0 when there is none.
    virtual int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request) = 0;
    // Fills *description with format iPixelFormat; returns the number of formats, 0 on failure.
    virtual int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                                    PIXELFORMATDESCRIPTOR* description) = 0;
    virtual BOOL SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR* request) = 0;

    virtual HGLRC CreateContext(HDC hdc) = 0;
    // Binds hglrc to the calling thread and hdc; null and null leave the thread without a context.
    virtual BOOL MakeCurrent(HDC hdc, HGLRC hglrc) = 0;
    virtual HGLRC GetCurrentContext() = 0;
    virtual BOOL DeleteContext(HGLRC hglrc) = 0;
    virtual BOOL SwapBuffers(HDC hdc) = 0;

    static GlBinding& Current();
    // The binding of the windowing system that Qt runs on: EGL on Wayland, GLX elsewhere.
    static GlBinding& Default();
    // Replaces the binding in use (tests put a failing one in place); returns the previous one,
    // null for the default. Null puts the default back.
    static GlBinding* Install(GlBinding* binding);

    // Whether the widget's surface is a buffer of its own that Qt composes into its window,
    // drawn in device pixels as a native surface is.
    static bool IsComposedSurface(const QWidget* widget);
};

HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd);
int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes, PIXELFORMATDESCRIPTOR* ppfd);
BOOL SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
HGLRC wglCreateContext(HDC hdc);
BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc);
HGLRC wglGetCurrentContext();
BOOL wglDeleteContext(HGLRC hglrc);
BOOL SwapBuffers(HDC hdc);
