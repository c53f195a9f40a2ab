#pragma once

#include "GlBinding.h"

// The OpenGL binding over GLX, on Qt's X11 windows through an X connection of its own
// (GlxConnection). The pixel formats of a window are the GLX framebuffer configurations of its
// visual that render RGBA to windows, numbered from 1 in the order GLX lists them. Without an X11
// display with GLX every operation fails (0, FALSE, null).
class GlxBinding : public GlBinding {
public:
    HDC GetDC(HWND hWnd) override;
    void ReleaseDC(HWND hWnd, HDC hdc) override;

    int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request) override;
    int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                            PIXELFORMATDESCRIPTOR* description) override;
    BOOL SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR* request) override;

    HGLRC CreateContext(HDC hdc) override;
    BOOL MakeCurrent(HDC hdc, HGLRC hglrc) override;
    HGLRC GetCurrentContext() override;
    BOOL DeleteContext(HGLRC hglrc) override;
    BOOL SwapBuffers(HDC hdc) override;
};
