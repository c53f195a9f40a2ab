/*
 * Applies the panel's controls to the 3D view of the active document window. The handlers find
 * that view through GetActiveRenderView, then change GL state in its context or write its fields,
 * and mostly finish by asking for a redraw. Without a view they still update the panel's own
 * flags. The two colours belong to the application object: the panel paints its swatches from
 * them, while the view receives the background as fields and the light as GL state.
 */
#include "panel/FormCommandView.h"

#include "app/DravikApp.h"
#include "frames/ChildFrame.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/DataExchange.h"
#include "platform/core/Resources.h"
#include "platform/window/PaintDC.h"
#include "res/resource.h"
#include "view/RenderView.h"

#include <GL/gl.h>

namespace {

// Positions 1 to 100 become scale factors 0.02 to 2.0; the start position 50 gives 50 * 0.02 =
// 1.0, the unscaled model.
constexpr float kScalePerPosition = 0.02f;
constexpr int kSliderMin = 1;
constexpr int kSliderMax = 100;
constexpr int kSliderStart = 50;

CDravikApp* App()
{
    return static_cast<CDravikApp*>(AfxGetApp());
}

// A swatch's colour in words, for assistive technology.
QString ColorDescription(COLORREF color)
{
    return AfxLoadString(IDS_SWATCH_COLOR).arg(GetRValue(color)).arg(GetGValue(color)).arg(GetBValue(color));
}

} // namespace

CFormCommandView::CFormCommandView() : FrameworkClass(IDD_FORM_COMMAND) {}

std::vector<MessageMapEntry> CFormCommandView::MessageEntries()
{
    return {
        msg::paint(&CFormCommandView::OnPaint),
        msg::lButtonUp(&CFormCommandView::OnLButtonUp),
        msg::clicked(IDC_RADIO_VERTEX, &CFormCommandView::OnRadioVertex),
        msg::clicked(IDC_RADIO_WIREFRAME, &CFormCommandView::OnRadioWireframe),
        msg::clicked(IDC_RADIO_FACE, &CFormCommandView::OnRadioFace),
        msg::clicked(IDC_CHECK_LIGHTING, &CFormCommandView::OnCheckLighting),
        msg::clicked(IDC_CHECK_GOURAUD, &CFormCommandView::OnCheckGouraud),
        msg::clicked(IDC_CHECK_ROTATION, &CFormCommandView::OnCheckRotation),
        msg::hScroll(&CFormCommandView::OnHScroll),
        msg::clicked(IDC_CHECK_LINK_SCALE, &CFormCommandView::OnCheckLinkScale),
        msg::clicked(IDC_CHECK_ANTIALIAS, &CFormCommandView::OnCheckAntialias),
    };
}

void CFormCommandView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SLIDER_SCALE_Z, m_SliderScaleZ);
    DDX_Control(pDX, IDC_SLIDER_SCALE_Y, m_SliderScaleY);
    DDX_Control(pDX, IDC_SLIDER_SCALE_X, m_SliderScaleX);
    DDX_Control(pDX, IDC_FRAME_COLOR_LIGHT, m_ControlLightColor);
    DDX_Control(pDX, IDC_FRAME_COLOR_BACK, m_ControlBackColor);
    DDX_Check(pDX, IDC_CHECK_LIGHTING, m_bLighting);
    DDX_Check(pDX, IDC_CHECK_GOURAUD, m_bGouraud);
    DDX_Check(pDX, IDC_CHECK_ANTIALIAS, m_bAntialias);
    // The id is that of the group's first button, and the member is the index of the chosen one,
    // not a GL mode.
    DDX_Radio(pDX, IDC_RADIO_VERTEX, m_iPolygonMode);
    DDX_Check(pDX, IDC_CHECK_ROTATION, m_bRotation);
    DDX_Check(pDX, IDC_CHECK_LINK_SCALE, m_bLinkScale);
}

void CFormCommandView::OnInitialUpdate()
{
    // The base call comes first because, as in MFC, it runs the data exchange that attaches the
    // slider members used below.
    CFormView::OnInitialUpdate();
    for (CSliderCtrl* slider : {&m_SliderScaleX, &m_SliderScaleY, &m_SliderScaleZ})
        slider->SetRange(kSliderMin, kSliderMax, TRUE);
    // Positions follow the ranges, since a slider keeps its position within its range.
    for (CSliderCtrl* slider : {&m_SliderScaleX, &m_SliderScaleY, &m_SliderScaleZ})
        slider->SetPos(kSliderStart);
    // A press on a swatch from assistive technology is a click on it.
    m_ControlBackColor.EnableAccessiblePress([] { return ColorDescription(App()->m_crBackColor); });
    m_ControlLightColor.EnableAccessiblePress([] { return ColorDescription(App()->m_crLightAmbientColor); });
}

// Walks from the main window to its active frame and on to the right pane. A missing link or a
// window of another type gives null, so callers must check. The search starts at the application,
// not at this form, so the result depends on which window is active.
CRenderView* CFormCommandView::GetActiveRenderView() const
{
    CWinApp* app = AfxGetApp();
    auto* mainFrame = dynamic_cast<CFrameWnd*>(app ? app->m_pMainWnd : nullptr);
    auto* frame = dynamic_cast<CChildFrame*>(mainFrame ? mainFrame->GetActiveFrame() : nullptr);
    return frame ? dynamic_cast<CRenderView*>(frame->m_wndSplitter.GetPane(0, 1)) : nullptr;
}

// Accepts null so that handlers can pass on the lookup's result unchecked. FALSE leaves the
// background unerased, as the view repaints its whole area.
void CFormCommandView::RequestRedraw(CRenderView* view)
{
    if (view)
        view->InvalidateRect(nullptr, FALSE);
}

// The mode is state of the view's GL context, so that context must be current before the call; the
// setting then holds for later frames.
void CFormCommandView::SetPolygonMode(unsigned int mode)
{
    CRenderView* view = GetActiveRenderView();
    if (view && view->MakeContextCurrent())
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    RequestRedraw(view);
}

void CFormCommandView::OnRadioVertex()
{
    SetPolygonMode(GL_POINT);
}

void CFormCommandView::OnRadioWireframe()
{
    SetPolygonMode(GL_LINE);
}

void CFormCommandView::OnRadioFace()
{
    SetPolygonMode(GL_FILL);
}

void CFormCommandView::OnCheckLighting()
{
    // The flag is flipped, not read back from the box, so it stays in step only if it starts equal
    // to the box and this runs once per click.
    m_bLighting = !m_bLighting;
    CRenderView* view = GetActiveRenderView();
    if (view && view->MakeContextCurrent()) {
        if (m_bLighting)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
    }
    RequestRedraw(view);
}

void CFormCommandView::OnCheckGouraud()
{
    m_bGouraud = !m_bGouraud;
    CRenderView* view = GetActiveRenderView();
    if (view && view->MakeContextCurrent())
        glShadeModel(m_bGouraud ? GL_SMOOTH : GL_FLAT);
    RequestRedraw(view);
}

void CFormCommandView::OnCheckAntialias()
{
    m_bAntialias = !m_bAntialias;
    CRenderView* view = GetActiveRenderView();
    if (view && view->MakeContextCurrent()) {
        // Smoothed lines carry their edge coverage in alpha, which shows only with blending on, so
        // the two switch together.
        if (m_bAntialias) {
            glEnable(GL_LINE_SMOOTH);
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_LINE_SMOOTH);
            glDisable(GL_BLEND);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glLineWidth(m_bAntialias ? 1.5f : 1.0f);
    }
    RequestRedraw(view);
}

void CFormCommandView::OnCheckRotation()
{
    m_bRotation = !m_bRotation;
    CRenderView* view = GetActiveRenderView();
    if (!view)
        return;
    // Each tick turns the model and redraws the view by itself.
    if (m_bRotation)
        view->SetTimer(CRenderView::kRotationTimer, CRenderView::kRotationInterval, nullptr);
    else
        view->KillTimer(CRenderView::kRotationTimer);
}

void CFormCommandView::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    CRenderView* view = GetActiveRenderView();
    // TB_ENDTRACK is the highest slider notification code, so this lets through every kind of
    // slider movement.
    if (nSBCode <= TB_ENDTRACK && view) {
        view->m_fScaleX = float(m_SliderScaleX.GetPos()) * kScalePerPosition;
        view->m_fScaleY = float(m_SliderScaleY.GetPos()) * kScalePerPosition;
        view->m_fScaleZ = float(m_SliderScaleZ.GetPos()) * kScalePerPosition;
        // While linked, X leads: with X at 75, all three scales become 1.5 and the Y and Z sliders
        // move to 75, replacing the values just read from them.
        if (m_bLinkScale) {
            m_SliderScaleY.SetPos(m_SliderScaleX.GetPos());
            m_SliderScaleZ.SetPos(m_SliderScaleX.GetPos());
            view->m_fScaleZ = view->m_fScaleX;
            view->m_fScaleY = view->m_fScaleX;
        }
    }
    RequestRedraw(view);
    CFormView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CFormCommandView::OnCheckLinkScale()
{
    m_bLinkScale = !m_bLinkScale;
    CRenderView* view = GetActiveRenderView();
    // Linking copies X to Y and Z at once, without waiting for a slider to move. Unlinking
    // restores no earlier values: Y and Z stay where they are and merely become adjustable again.
    if (m_bLinkScale) {
        m_SliderScaleY.SetPos(m_SliderScaleX.GetPos());
        m_SliderScaleZ.SetPos(m_SliderScaleX.GetPos());
        if (view) {
            view->m_fScaleZ = view->m_fScaleX;
            view->m_fScaleY = view->m_fScaleX;
        }
    }
    m_SliderScaleY.EnableWindow(!m_bLinkScale);
    m_SliderScaleZ.EnableWindow(!m_bLinkScale);
    RequestRedraw(view);
}

// The window rectangle is in screen coordinates; painting and hit testing here both need it in the
// form's client coordinates.
CRect CFormCommandView::SwatchRect(const CStatic& swatch) const
{
    CRect rect;
    swatch.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void CFormCommandView::OnPaint()
{
    // Constructing the paint DC also validates the update region; without it, paint messages would
    // keep coming. The form itself fills the areas that the static controls mark out.
    CPaintDC dc(this);
    dc.FillSolidRect(SwatchRect(m_ControlBackColor), App()->m_crBackColor);
    dc.FillSolidRect(SwatchRect(m_ControlLightColor), App()->m_crLightAmbientColor);
}

void CFormCommandView::OnLButtonUp(UINT, CPoint point)
{
    CDravikApp* app = App();
    // The dialog runs a loop of its own; whatever happens meanwhile, this form may be gone after
    // it. The chosen colour is the application's setting all the same, and goes to the profile at
    // once: a run that ends abnormally keeps it.
    const std::weak_ptr<int> alive = Lifetime();
    const CRect back = SwatchRect(m_ControlBackColor);
    if (back.PtInRect(point)) {
        CColorDialog dialog(app->m_crBackColor, 0, nullptr);
        const int result = dialog.DoModal();
        if (result == IDOK) {
            app->m_crBackColor = dialog.m_cc.rgbResult;
            app->SaveColorSettings();
        }
        // Once the form is gone, no member may be touched, so this leaves before the view lookup,
        // the second swatch test and Default. The saving above uses only the local app pointer and
        // the dialog.
        if (alive.expired())
            return;
        if (result == IDOK) {
            CRenderView* view = GetActiveRenderView();
            if (view) {
                view->m_fBackRed = GetRValue(app->m_crBackColor) * CRenderView::kChannelScale;
                view->m_fBackGreen = GetGValue(app->m_crBackColor) * CRenderView::kChannelScale;
                view->m_fBackBlue = GetBValue(app->m_crBackColor) * CRenderView::kChannelScale;
            }
            InvalidateRect(&back, FALSE);
            RequestRedraw(view);
        }
    }

    // Tested independently of the first swatch, with the same click point, after any first dialog
    // has closed.
    const CRect light = SwatchRect(m_ControlLightColor);
    if (light.PtInRect(point)) {
        CColorDialog dialog(app->m_crLightAmbientColor, 0, nullptr);
        const int result = dialog.DoModal();
        if (result == IDOK) {
            app->m_crLightAmbientColor = dialog.m_cc.rgbResult;
            app->SaveColorSettings();
        }
        if (alive.expired())
            return;
        if (result == IDOK) {
            CRenderView* view = GetActiveRenderView();
            // The light colour lives in the GL context, not in view fields, so it can be applied
            // only with the context current. If that fails, the application still holds the new
            // colour and the swatch is still repainted.
            if (view && view->MakeContextCurrent()) {
                const COLORREF color = app->m_crLightAmbientColor;
                constexpr float scale = CRenderView::kChannelScale;
                const GLfloat ambient[] = {GetRValue(color) * scale, GetGValue(color) * scale,
                                           GetBValue(color) * scale, 1.0f};
                glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
            }
            InvalidateRect(&light, FALSE);
            RequestRedraw(view);
        }
    }
    // Clicks outside both swatches also end here, so the message still gets its default handling.
    Default();
}
