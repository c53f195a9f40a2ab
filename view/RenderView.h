#pragma once

#include "platform/gl/GlBinding.h"
#include "platform/docview/views/View.h"

class CDravikDoc;

// The OpenGL view: one rendering context on its own window, the projection fitted to the window,
// and the model turned by dragging and by the rotation timer.
class CRenderView : public FrameworkClass<CRenderView, CView, "CRenderView", Creation::ByClass> {
public:
    CRenderView();

    static std::vector<MessageMapEntry> MessageEntries();

    // The rotation timer on the view's window: every tick turns the model.
    static constexpr UINT_PTR kRotationTimer = 1;
    static constexpr UINT kRotationInterval = 10;
    // Turns a colour channel byte into the 0..1 that OpenGL takes.
    static constexpr float kChannelScale = 1.0f / 255.0f;

    // Makes this view's context current on its window; FALSE without a context or when refused.
    BOOL MakeContextCurrent();
    CDravikDoc* GetDocument() const;
    // "3D view of" its document's title, for assistive technology.
    QString GetAccessibleName() const override;

    HGLRC m_hContext = nullptr;
    int m_iPixelFormat = 0;
    BOOL m_bDragging = FALSE;
    CPoint m_ptDragLast;

    // The view state that every paint reads.
    float m_fAngleX = 0.0f;
    float m_fAngleY = 0.0f;
    float m_fTransX = 0.0f;
    float m_fTransY = 0.0f;
    float m_fTransZ = -5.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fScaleZ = 1.0f;
    float m_fBackRed;
    float m_fBackGreen;
    float m_fBackBlue;

protected:
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();

private:
    BOOL InitPixelFormat(HDC hdc);
    BOOL InitContext(HDC hdc);
    void InitGlState();
    void ReleaseSurface();

    // The window surface, held from creation to destruction.
    HDC m_hDC = nullptr;
};
