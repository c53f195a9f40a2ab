#pragma once

#include "platform/gl/GlBinding.h"

// Stands in for the installed OpenGL binding and forwards every call to it; tests override what
// they want to watch or refuse. Installed for its lifetime.
class ForwardingBinding : public GlBinding {
public:
    ForwardingBinding() : m_real(GlBinding::Current()) { m_previous = GlBinding::Install(this); }
    ~ForwardingBinding() override { GlBinding::Install(m_previous); }

    HDC GetDC(HWND hWnd) override { return m_real.GetDC(hWnd); }
    void ReleaseDC(HWND hWnd, HDC hdc) override { m_real.ReleaseDC(hWnd, hdc); }
    int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* p) override { return m_real.ChoosePixelFormat(hdc, p); }
    int DescribePixelFormat(HDC hdc, int i, UINT n, PIXELFORMATDESCRIPTOR* p) override
    {
        return m_real.DescribePixelFormat(hdc, i, n, p);
    }
    BOOL SetPixelFormat(HDC hdc, int i, const PIXELFORMATDESCRIPTOR* p) override
    {
        return m_real.SetPixelFormat(hdc, i, p);
    }
    HGLRC CreateContext(HDC hdc) override { return m_real.CreateContext(hdc); }
    BOOL MakeCurrent(HDC hdc, HGLRC hglrc) override { return m_real.MakeCurrent(hdc, hglrc); }
    HGLRC GetCurrentContext() override { return m_real.GetCurrentContext(); }
    BOOL DeleteContext(HGLRC hglrc) override { return m_real.DeleteContext(hglrc); }
    BOOL SwapBuffers(HDC hdc) override { return m_real.SwapBuffers(hdc); }

private:
    GlBinding& m_real;
    GlBinding* m_previous;
};
