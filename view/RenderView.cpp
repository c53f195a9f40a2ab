/*
 * Puts an OpenGL surface on the view's window and redraws the document's scene from a handful of
 * angles, offsets and scales. Creation sets the pixel format, then the context, then the fixed
 * lighting state, since each step needs the one before. Sizing loads the projection and leaves an
 * identity modelview matrix, on which painting builds its transform. Mouse moves and timer ticks
 * draw nothing themselves: they change the angles and invalidate the window, and the next paint
 * shows the result. Without a context the window still lives, but sizing and painting skip their
 * GL work.
 */
#include "view/RenderView.h"

#include "app/DravikApp.h"
#include "platform/core/AfxRes.h"
#include "platform/core/Resources.h"
#include "platform/window/PaintDC.h"
#include "res/resource.h"
#include "view/DravikDoc.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

constexpr float kDegreesPerPixel = 1.0f / 3.0f;
constexpr float kDegreesPerTick = 5.0f;
constexpr float kFullTurn = 360.0f;

// Keeps an angle within one turn either way, where float steps of a degree stay exact: an angle
// that only grew would after days be too large for 5 degrees to change it.
float WithinOneTurn(float angle)
{
    // One subtraction is enough while a step is at most a full turn, which for a drag means 1080
    // pixels in one move. For example, 358 plus a tick of 5 gives 363, which becomes 3.
    if (angle > kFullTurn)
        return angle - kFullTurn;
    if (angle < -kFullTurn)
        return angle + kFullTurn;
    return angle;
}

PIXELFORMATDESCRIPTOR RequestedPixelFormat()
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cRedBits = 8;
    pfd.cRedShift = 16;
    pfd.cGreenBits = 8;
    pfd.cGreenShift = 8;
    pfd.cBlueBits = 8;
    pfd.cBlueShift = 0;
    pfd.cAccumBits = 64;
    pfd.cAccumRedBits = 16;
    pfd.cAccumGreenBits = 16;
    pfd.cAccumBlueBits = 16;
    pfd.cDepthBits = 32;
    pfd.cStencilBits = 8;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

} // namespace

CRenderView::CRenderView()
{
    // The colour is read once, here; paints use the three stored fractions, so a channel of 255
    // becomes 1.0 and 0 stays 0.
    const COLORREF back = static_cast<CDravikApp*>(AfxGetApp())->m_crBackColor;
    m_fBackRed = GetRValue(back) * kChannelScale;
    m_fBackGreen = GetGValue(back) * kChannelScale;
    m_fBackBlue = GetBValue(back) * kChannelScale;
}

std::vector<MessageMapEntry> CRenderView::MessageEntries()
{
    return {
        msg::create(&CRenderView::OnCreate),
        msg::size(&CRenderView::OnSize),
        msg::paint(&CRenderView::OnPaint),
        msg::lButtonDown(&CRenderView::OnLButtonDown),
        msg::lButtonUp(&CRenderView::OnLButtonUp),
        msg::mouseMove(&CRenderView::OnMouseMove),
        msg::timer(&CRenderView::OnTimer),
        msg::destroy(&CRenderView::OnDestroy),
        msg::command(ID_FILE_PRINT, &CRenderView::OnFilePrint),
        msg::command(ID_FILE_PRINT_DIRECT, &CRenderView::OnFilePrint),
        msg::command(ID_FILE_PRINT_PREVIEW, &CRenderView::OnFilePrintPreview),
    };
}

CDravikDoc* CRenderView::GetDocument() const
{
    // The cast is unchecked: this view must only be attached to a CDravikDoc. A null document
    // stays null, which OnPaint tests for.
    return static_cast<CDravikDoc*>(m_pDocument);
}

BOOL CRenderView::MakeContextCurrent()
{
    if (!m_hContext)
        return FALSE;
    return wglMakeCurrent(m_hDC, m_hContext) ? TRUE : FALSE;
}

int CRenderView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    m_hDC = ::GetDC(m_hWnd);
    if (!InitPixelFormat(m_hDC)) {
        // Returning 0 rather than -1 keeps the window alive even though it has no OpenGL surface.
        ReleaseSurface();
        return 0;
    }
    if (!InitContext(m_hDC)) {
        // A context that exists is used once it can be made current; without one the surface
        // is of no further use.
        if (!m_hContext)
            ReleaseSurface();
        return 0;
    }
    InitGlState();
    return 0;
}

BOOL CRenderView::InitPixelFormat(HDC hdc)
{
    PIXELFORMATDESCRIPTOR pfd = RequestedPixelFormat();
    m_iPixelFormat = ::ChoosePixelFormat(hdc, &pfd);
    if (m_iPixelFormat == 0) {
        // When no match is found, format 1 is tried instead. DescribePixelFormat overwrites pfd,
        // so SetPixelFormat gets the description of that format and not of the one requested.
        m_iPixelFormat = 1;
        if (::DescribePixelFormat(hdc, m_iPixelFormat, sizeof(PIXELFORMATDESCRIPTOR), &pfd) == 0)
            return FALSE;
    }
    return ::SetPixelFormat(hdc, m_iPixelFormat, &pfd) ? TRUE : FALSE;
}

BOOL CRenderView::InitContext(HDC hdc)
{
    m_hContext = ::wglCreateContext(hdc);
    if (!m_hContext)
        return FALSE;
    return ::wglMakeCurrent(hdc, m_hContext) ? TRUE : FALSE;
}

void CRenderView::InitGlState()
{
    const GLfloat ambient[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    // Normals are rescaled to unit length after the modelview transform, so lighting stays right
    // when the scale factors are not 1.
    glEnable(GL_NORMALIZE);
    glClearDepth(1.0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

void CRenderView::ReleaseSurface()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

void CRenderView::OnSize(UINT, int cx, int cy)
{
    Default();
    if (!MakeContextCurrent())
        return;
    // A height of zero would divide by zero, so it is treated as 1. A client area of 800 by 600
    // gives about 1.33.
    const double aspect = cy == 0 ? double(cx) : double(cx) / double(cy);
    glViewport(0, 0, cx, cy);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 1.0, 15.0);
    // OnPaint pushes and transforms whichever matrix is current, so the modelview matrix must be
    // the one left selected.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDrawBuffer(GL_BACK);
    glEnable(GL_DEPTH_TEST);
}

void CRenderView::OnPaint()
{
    // Constructed before the context test, so that the update region is validated even when
    // nothing can be drawn; otherwise Windows would keep sending paint messages.
    CPaintDC dc(this);
    if (!MakeContextCurrent())
        return;
    glClearColor(m_fBackRed, m_fBackGreen, m_fBackBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Vertices meet these calls in reverse: scale, turn about Y, turn about X, then move. With the
    // default offset of -5, the unit sphere lies 4 to 6 units away, inside the 1 to 15 clipping
    // range. The pop restores the matrix, so turns do not pile up from paint to paint.
    glPushMatrix();
    glTranslated(m_fTransX, m_fTransY, m_fTransZ);
    glRotatef(m_fAngleX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fAngleY, 0.0f, 1.0f, 0.0f);
    glScalef(m_fScaleX, m_fScaleY, m_fScaleZ);
    if (CDravikDoc* doc = GetDocument())
        doc->DrawScene();
    glPopMatrix();
    ::SwapBuffers(m_hDC);
}

void CRenderView::OnLButtonDown(UINT, CPoint point)
{
    m_ptDragLast = point;
    m_bDragging = TRUE;
    Default();
}

void CRenderView::OnLButtonUp(UINT, CPoint)
{
    m_bDragging = FALSE;
    Default();
}

void CRenderView::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging) {
        const int dx = point.x - m_ptDragLast.x;
        const int dy = point.y - m_ptDragLast.y;
        // Moving the reference point makes each move add only its own step: 30 pixels to the right
        // turn the model 10 degrees about Y.
        m_ptDragLast = point;
        m_fAngleY = WithinOneTurn(m_fAngleY + float(dx) * kDegreesPerPixel);
        m_fAngleX = WithinOneTurn(m_fAngleX + float(dy) * kDegreesPerPixel);
        // No background erase is requested, because OnPaint clears the whole buffer itself.
        InvalidateRect(nullptr, FALSE);
    }
    Default();
}

void CRenderView::OnTimer(UINT_PTR nIDEvent)
{
    // Other timers are not this view's: not even the default handling sees them.
    if (nIDEvent != kRotationTimer)
        return;
    m_fAngleY = WithinOneTurn(m_fAngleY + kDegreesPerTick);
    InvalidateRect(nullptr, FALSE);
}

void CRenderView::OnDestroy()
{
    // The context is unbound before it is deleted, and deleted before its device context is
    // released. Another view's context may be the one unbound here, which is harmless because
    // sizing and painting make their own current first.
    if (::wglGetCurrentContext())
        ::wglMakeCurrent(nullptr, nullptr);
    if (m_hContext) {
        ::wglDeleteContext(m_hContext);
        m_hContext = nullptr;
    }
    ReleaseSurface();
    CView::OnDestroy();
}

void CRenderView::OnDraw(CDC*) {}

QString CRenderView::GetAccessibleName() const
{
    return AfxFormatString1(IDS_RENDER_VIEW_NAME, CView::GetAccessibleName());
}

BOOL CRenderView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CRenderView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CRenderView::OnEndPrinting(CDC*, CPrintInfo*) {}
