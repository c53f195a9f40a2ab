#pragma once

#include "platform/docview/views/FormView.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/Static.h"

class CRenderView;

// The control panel: the form of template 150 in the left pane of a document window. Its
// controls change the active render view (the view beside it while its window is active): the
// polygon mode, lighting, shading, antialiasing and rotation, the scale along each axis, the
// background colour and the light's ambient colour.
class CFormCommandView : public FrameworkClass<CFormCommandView, CFormView, "CFormCommandView", Creation::ByClass> {
public:
    CFormCommandView();

    static std::vector<MessageMapEntry> MessageEntries();

    // The render view of the main window's active document window; null when there is none.
    CRenderView* GetActiveRenderView() const;

    CSliderCtrl m_SliderScaleZ;
    CSliderCtrl m_SliderScaleY;
    CSliderCtrl m_SliderScaleX;
    CStatic m_ControlLightColor;
    CStatic m_ControlBackColor;
    int m_bLighting = 1;
    int m_bGouraud = 0;
    int m_bAntialias = 0;
    int m_iPolygonMode = 1;
    int m_bRotation = 0;
    int m_bLinkScale = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    void OnPaint();
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRadioVertex();
    void OnRadioWireframe();
    void OnRadioFace();
    void OnCheckLighting();
    void OnCheckGouraud();
    void OnCheckAntialias();
    void OnCheckRotation();
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    void OnCheckLinkScale();

private:
    // Sets the polygon mode of both faces in the active render view.
    void SetPolygonMode(unsigned int mode);
    // Invalidates the whole render view, without erasing; it draws on its next paint.
    static void RequestRedraw(CRenderView* view);
    // A swatch's window rectangle in the form's client coordinates, its frame included.
    CRect SwatchRect(const CStatic& swatch) const;
};
