#pragma once

#include "GlBinding.h"

// The OpenGL binding over EGL where Qt runs on Wayland. A native surface of its own inside a
// document window would never show there, so each view draws with a desktop GL context of its
// own into a buffer of its own (an EGL pbuffer of the view's size in device pixels), and a swap
// reads the frame back into an image that the view paints and Qt composes into its window
// (ComposedSurface). The buffers need no window system: the display is Mesa's surfaceless
// platform, which no window of Qt's touches, so no surface of Qt's is ever current.
//
// The pixel formats are the EGL configurations that draw desktop GL into pbuffers with exactly
// 8 bits per colour channel, as the image that Qt composes has, numbered from 1 in the order
// EGL lists them; deeper ones (10 bits a channel, which EGL offers first) would not read back
// what was drawn. Each is described as double-buffered (the buffer and the image shown), with
// the channel shifts of that image (red 16, green 8, blue 0, alpha 24) and no accumulation
// buffer, which EGL does not have: a request for one is met as far as the rest allows.
// Without EGL every operation fails (0, FALSE, null).
class EglBinding : public GlBinding {
public:
    // Opens the display and reads its configurations, once for the process; every operation
    // does so at its first need.
    static void OpenDisplay();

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
