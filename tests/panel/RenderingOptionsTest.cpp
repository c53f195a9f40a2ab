/*
 * Drives the panel's controls with simulated clicks and keys and checks what reaches the render
 * view: its OpenGL state, its scale and angle fields and the pixels it draws. The fixture starts a
 * panel and a view before each test. ClickAndGrab clicks a control and returns the frame that
 * follows, ReadGl then queries the view's own context, and the pixel helpers reduce a frame to
 * numbers. Images are judged against other frames of the same test or against loose bounds, so no
 * reference pictures are needed.
 */
#include "support/DocumentWindowFixture.h"
#include "support/EventLoopWait.h"
#include "support/Mouse.h"

#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "panel/FormCommandView.h"
#include "res/resource.h"
#include "view/RenderView.h"

#include <GL/gl.h>
#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <array>
#include <vector>

namespace {

struct GlState {
    // GL_POLYGON_MODE answers with two values, front faces then back faces, so the query in ReadGl
    // needs room for both.
    std::array<GLint, 2> polygonMode{};
    GLboolean lighting = GL_FALSE;
    GLint shadeModel = 0;
    GLboolean lineSmooth = GL_FALSE;
    GLboolean blend = GL_FALSE;
    GLfloat lineWidth = 0;
    GLint blendSrc = 0;
    GLint blendDst = 0;
    GLint lineSmoothHint = 0;
};

// OpenGL queries answer for the context that is current on the thread, so the view's context is
// made current first. It stays current after the return, which matters once a test has two views.
GlState ReadGl(CRenderView* view)
{
    GlState state;
    // An EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns a state.
    EXPECT_TRUE(view->MakeContextCurrent());
    glGetIntegerv(GL_POLYGON_MODE, state.polygonMode.data());
    state.lighting = glIsEnabled(GL_LIGHTING);
    glGetIntegerv(GL_SHADE_MODEL, &state.shadeModel);
    state.lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    state.blend = glIsEnabled(GL_BLEND);
    glGetFloatv(GL_LINE_WIDTH, &state.lineWidth);
    glGetIntegerv(GL_BLEND_SRC, &state.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &state.blendDst);
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &state.lineSmoothHint);
    return state;
}

// One channel stands for the whole pixel, which holds as long as the scene is drawn in greys; pure
// red would read as 0. The point must lie inside the image.
int Grey(const QImage& image, int x, int y)
{
    return qGreen(image.pixel(x, y));
}

// Pixels that are not the black background.
int DrawnPixels(const QImage& image)
{
    // The mask drops the alpha byte, so opaque black, 0xFF000000, compares as 0 and adds nothing
    // to the count.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return count;
}

// Pixels that are neither background nor full white: the blended edges of smoothed lines.
int PartlyCoveredPixels(const QImage& image)
{
    // Both bounds are exclusive: 17 and 239 count, 16 and 240 do not. The margins keep nearly
    // black and nearly white pixels out.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Grey(image, x, y) > 16 && Grey(image, x, y) < 240;
    return count;
}

// Gives 0 for an all-black image and for one without pixels.
int MaxGrey(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, Grey(image, x, y));
    return most;
}

// Distinct shades along the row through the middle of the sphere.
int ShadesAcrossTheMiddle(const QImage& image)
{
    QSet<int> shades;
    // Only the middle half of the row is read, columns 50 to 149 in an image 200 wide, and black
    // pixels are skipped. The set counts a shade once however many pixels have it.
    const int y = image.height() / 2;
    for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
        if (Grey(image, x, y) > 0)
            shades.insert(Grey(image, x, y));
    return int(shades.size());
}

class RenderingOptions : public DocumentWindowFixture {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so that has to be called by hand, before the start
        // that builds on it.
        DocumentWindowFixture::SetUp();
        StartWithPanelAndView();
    }

    // QAbstractButton is the common base of check boxes and radio buttons, so one lookup serves
    // both.
    QAbstractButton* Button(int id) const { return Control<QAbstractButton>(panel, id); }

    // Clicks a control and returns the view's next frame.
    QImage ClickAndGrab(int id)
    {
        // The click is handed over as a callback so that the frame waited for is one that follows
        // it. A null frame is recorded as a failure, but the test goes on with it.
        const QImage frame = FrameAfter(view, [this, id] { Mouse::ClickIndicator(Button(id)); });
        EXPECT_FALSE(frame.isNull()) << "no frame after clicking " << id;
        return frame;
    }
};

// Pins down the state the other tests start from: lighting on, wireframe, flat shading, no
// smoothing, and sliders at 50, which is a scale of 1.0.
TEST_F(RenderingOptions, NewWindowMatchesItsView)
{
    EXPECT_TRUE(Button(IDC_CHECK_LIGHTING)->isChecked());
    for (int id : {IDC_CHECK_GOURAUD, IDC_CHECK_ANTIALIAS, IDC_CHECK_ROTATION, IDC_CHECK_LINK_SCALE})
        EXPECT_FALSE(Button(id)->isChecked()) << id;
    EXPECT_TRUE(Button(IDC_RADIO_WIREFRAME)->isChecked());
    EXPECT_FALSE(Button(IDC_RADIO_VERTEX)->isChecked());
    EXPECT_FALSE(Button(IDC_RADIO_FACE)->isChecked());
    for (int id : {IDC_SLIDER_SCALE_X, IDC_SLIDER_SCALE_Y, IDC_SLIDER_SCALE_Z}) {
        auto* slider = Control<QSlider>(panel, id);
        EXPECT_EQ(slider->value(), 50) << id;
        EXPECT_EQ(slider->minimum(), 1);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_TRUE(slider->isEnabled());
    }
    EXPECT_EQ(ChildFrameOf()->GetActiveView(), panel);

    // Asks the context itself, so the controls are compared with what the view really draws with.
    const GlState gl = ReadGl(view);
    EXPECT_EQ(gl.polygonMode[0], GL_LINE);
    EXPECT_EQ(gl.polygonMode[1], GL_LINE);
    EXPECT_TRUE(gl.lighting);
    EXPECT_EQ(gl.shadeModel, GL_FLAT);
    EXPECT_FALSE(gl.lineSmooth);
    EXPECT_FALSE(gl.blend);
    EXPECT_EQ(view->m_fScaleX, 1.0f);
    EXPECT_EQ(view->m_fScaleY, 1.0f);
    EXPECT_EQ(view->m_fScaleZ, 1.0f);
}

TEST_F(RenderingOptions, PolygonModesShowPointsLinesAndFaces)
{
    // Wireframe is the starting mode, so this frame needs no click.
    const QImage lines = Grab(view->m_hWnd);

    const QImage points = ClickAndGrab(IDC_RADIO_VERTEX);
    EXPECT_TRUE(Button(IDC_RADIO_VERTEX)->isChecked());
    EXPECT_FALSE(Button(IDC_RADIO_WIREFRAME)->isChecked());
    // The extra parentheses keep the commas of the array type and its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(ReadGl(view).polygonMode, (std::array<GLint, 2>{GL_POINT, GL_POINT}));

    const QImage faces = ClickAndGrab(IDC_RADIO_FACE);
    EXPECT_TRUE(Button(IDC_RADIO_FACE)->isChecked());
    EXPECT_FALSE(Button(IDC_RADIO_VERTEX)->isChecked());
    EXPECT_EQ(ReadGl(view).polygonMode, (std::array<GLint, 2>{GL_FILL, GL_FILL}));

    // Ratios are used because exact counts depend on how the OpenGL implementation rasterises.
    // With 60 pixels of points, the lines need at least 181 and the faces then at least 363.
    EXPECT_GT(DrawnPixels(points), 50);
    EXPECT_LT(DrawnPixels(points) * 3, DrawnPixels(lines));
    EXPECT_LT(DrawnPixels(lines) * 2, DrawnPixels(faces));
    EXPECT_GT(Grey(faces, faces.width() / 2, faces.height() / 2), 0);

    const QImage linesAgain = ClickAndGrab(IDC_RADIO_WIREFRAME);
    EXPECT_EQ(ReadGl(view).polygonMode, (std::array<GLint, 2>{GL_LINE, GL_LINE}));
    // The frame must match the first one pixel for pixel, so the trip through the other two modes
    // may leave nothing behind.
    EXPECT_EQ(linesAgain, lines);
}

// A click on a radio button that is already checked changes no check state, so the mode must be
// set by the click itself and not by a change of selection.
TEST_F(RenderingOptions, ClickingTheSelectedModeSetsItAgain)
{
    const QImage faces = ClickAndGrab(IDC_RADIO_FACE);
    ASSERT_TRUE(view->MakeContextCurrent());
    // Puts the context at odds with the panel: the button still says faces while OpenGL draws
    // lines. Only if the next click sets the mode again can its frame equal the first.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    EXPECT_EQ(ClickAndGrab(IDC_RADIO_FACE), faces);
    EXPECT_TRUE(Button(IDC_RADIO_FACE)->isChecked());
    EXPECT_EQ(ReadGl(view).polygonMode, (std::array<GLint, 2>{GL_FILL, GL_FILL}));
}

TEST_F(RenderingOptions, LightingOffDrawsAPureWhiteSphere)
{
    const QImage lit = ClickAndGrab(IDC_RADIO_FACE);
    const int middleLit = Grey(lit, lit.width() / 2, lit.height() / 2);
    // The lit middle has to be neither dark nor near white, or the pure white expected below would
    // prove nothing.
    EXPECT_GT(middleLit, 100);
    EXPECT_LT(middleLit, 240);

    const QImage unlit = ClickAndGrab(IDC_CHECK_LIGHTING);
    EXPECT_FALSE(Button(IDC_CHECK_LIGHTING)->isChecked());
    EXPECT_FALSE(ReadGl(view).lighting);
    EXPECT_EQ(unlit.pixel(unlit.width() / 2, unlit.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
    // A second point, 20 pixels right of and above the middle, shows that the white is not just a
    // highlight in one spot.
    EXPECT_EQ(unlit.pixel(unlit.width() / 2 + 20, unlit.height() / 2 - 20) & 0xFFFFFF, 0xFFFFFFu);

    ClickAndGrab(IDC_CHECK_LIGHTING);
    EXPECT_TRUE(ReadGl(view).lighting);
}

// Faces are filled first because shading is judged across surfaces. Flat shading gives each facet
// one shade, while smooth shading interpolates between vertices: with 12 shades in the flat row,
// the smooth one needs at least 25.
TEST_F(RenderingOptions, GouraudShadesSmoothly)
{
    const QImage flat = ClickAndGrab(IDC_RADIO_FACE);
    const QImage smooth = ClickAndGrab(IDC_CHECK_GOURAUD);
    EXPECT_EQ(ReadGl(view).shadeModel, GL_SMOOTH);
    EXPECT_GT(ShadesAcrossTheMiddle(smooth), 2 * ShadesAcrossTheMiddle(flat));

    const QImage flatAgain = ClickAndGrab(IDC_CHECK_GOURAUD);
    EXPECT_EQ(ReadGl(view).shadeModel, GL_FLAT);
    EXPECT_EQ(flatAgain, flat);
}

TEST_F(RenderingOptions, AntialiasingBlendsWiderLines)
{
    // With lighting off the lines are pure white, so the greys between black and white come from
    // smoothing and not from shading.
    const QImage sharp = ClickAndGrab(IDC_CHECK_LIGHTING);
    const QImage smooth = ClickAndGrab(IDC_CHECK_ANTIALIAS);
    GlState gl = ReadGl(view);
    EXPECT_TRUE(gl.lineSmooth);
    EXPECT_TRUE(gl.blend);
    EXPECT_EQ(gl.lineWidth, 1.5f);
    EXPECT_EQ(gl.blendSrc, GL_SRC_ALPHA);
    EXPECT_EQ(gl.blendDst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(gl.lineSmoothHint, GL_NICEST);
    EXPECT_LT(PartlyCoveredPixels(sharp), 20);
    EXPECT_GT(PartlyCoveredPixels(smooth), 500);

    const QImage sharpAgain = ClickAndGrab(IDC_CHECK_ANTIALIAS);
    gl = ReadGl(view);
    EXPECT_FALSE(gl.lineSmooth);
    EXPECT_FALSE(gl.blend);
    EXPECT_EQ(gl.lineWidth, 1.0f);
    // Switching off resets the two enable flags and the line width, while the blend factors and
    // the hint keep their values. They have no effect as long as blending and line smoothing are
    // disabled.
    EXPECT_EQ(gl.blendSrc, GL_SRC_ALPHA);
    EXPECT_EQ(gl.blendDst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(gl.lineSmoothHint, GL_NICEST);
    EXPECT_EQ(sharpAgain, sharp);
}

TEST_F(RenderingOptions, AChangeInOneWindowLeavesTheOtherAlone)
{
    // Taken before the second window is opened, because the new window becomes the active one.
    CMDIChildWnd* a = ActiveDocumentWindow();
    CMDIChildWnd* b = NewTiledDocumentWindow();
    ASSERT_NE(a, b);
    CRenderView* viewA = RenderViewOf(a);
    CRenderView* viewB = RenderViewOf(b);

    // Lighting off in B: B's sphere turns full white, A's stays lit grey.
    Mouse::ClickIndicator(Control<QAbstractButton>(PanelOf(b), IDC_RADIO_FACE));
    // The frame of the first click is drawn before the frame of the second is waited for.
    EventLoopWait::UntilSettled();
    const QImage imageB =
        FrameAfter(viewB, [&] { Mouse::ClickIndicator(Control<QAbstractButton>(PanelOf(b), IDC_CHECK_LIGHTING)); });
    EXPECT_EQ(ActiveDocumentWindow(), b);
    EXPECT_FALSE(ReadGl(viewB).lighting);
    EXPECT_EQ(ReadGl(viewB).polygonMode[0], GL_FILL);
    EXPECT_EQ(MaxGrey(imageB), 255);

    // Reading B's state has left B's context current, so A has to switch to its own before it
    // repaints. A full white sphere or filled faces here would mean that B's settings had leaked.
    const QImage imageA = FrameAfter(viewA, [&] { viewA->Invalidate(FALSE); });
    const GlState gl = ReadGl(viewA);
    EXPECT_TRUE(gl.lighting);
    EXPECT_EQ(gl.polygonMode[0], GL_LINE);
    EXPECT_GT(DrawnPixels(imageA), 0);
    EXPECT_LT(MaxGrey(imageA), 250);

    // A click in A's panel makes A the active window before it changes A's view.
    Mouse::ClickIndicator(Control<QAbstractButton>(PanelOf(a), IDC_RADIO_VERTEX));
    EXPECT_EQ(ActiveDocumentWindow(), a);
    EXPECT_EQ(ReadGl(viewA).polygonMode[0], GL_POINT);
    EXPECT_EQ(ReadGl(viewB).polygonMode[0], GL_FILL);
}

TEST_F(RenderingOptions, RotationTurnsTheModelUntilCleared)
{
    Mouse::ClickIndicator(Button(IDC_CHECK_ROTATION));
    EXPECT_TRUE(Button(IDC_CHECK_ROTATION)->isChecked());
    EventLoopWait::Until([this] { return view->m_fAngleY >= 20.0f; });
    // Copied once, so that the checks below judge the same value.
    const float turned = view->m_fAngleY;
    EXPECT_GE(turned, 20.0f);
    // The angle grows in steps of 5 degrees: 20 or 25 passes, 22 would not. Small multiples of 5
    // are exact in a float, so the remainder can be compared with 0.
    EXPECT_EQ(std::fmod(turned, 5.0f), 0.0f);
    EXPECT_EQ(view->m_fAngleX, 0.0f);

    Mouse::ClickIndicator(Button(IDC_CHECK_ROTATION));
    // Lets pending events run out before the resting angle and picture are recorded.
    EventLoopWait::UntilSettled();
    const float stopped = view->m_fAngleY;
    const QImage last = Grab(view->m_hWnd);
    // As long as ten ticks of the rotation's timer, had it gone on.
    EventLoopWait::ForTicks(10, 10);
    EXPECT_EQ(view->m_fAngleY, stopped);
    EXPECT_EQ(Grab(view->m_hWnd), last);
}

// UpdateData(FALSE) carries the members to the controls and UpdateData(TRUE) carries the controls
// back to the members. The test feeds it values out of the usual range in both the check box and
// the radio members.
TEST_F(RenderingOptions, DataExchangeBothWays)
{
    CWnd* sliderX = &panel->m_SliderScaleX;
    const HWND attached = sliderX->m_hWnd;

    // A check state can be 0, 1 or 2. The 5 is therefore not a state and comes back as 0 in the
    // member itself, while 2 shows as partially checked.
    panel->m_bGouraud = 5;
    panel->m_bAntialias = 2;
    panel->m_iPolygonMode = 2;
    ASSERT_TRUE(panel->UpdateData(FALSE));
    EXPECT_EQ(panel->m_bGouraud, 0);
    EXPECT_FALSE(Button(IDC_CHECK_GOURAUD)->isChecked());
    EXPECT_EQ(Control<QCheckBox>(panel, IDC_CHECK_ANTIALIAS)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Button(IDC_RADIO_FACE)->isChecked());
    EXPECT_FALSE(Button(IDC_RADIO_WIREFRAME)->isChecked());
    // The slider member must still be attached to the same window after the exchange.
    EXPECT_EQ(sliderX->m_hWnd, attached);

    // An index of -1 stands for no selection, so the whole radio group is cleared.
    panel->m_iPolygonMode = -1;
    ASSERT_TRUE(panel->UpdateData(FALSE));
    for (int id : {IDC_RADIO_VERTEX, IDC_RADIO_WIREFRAME, IDC_RADIO_FACE})
        EXPECT_FALSE(Button(id)->isChecked()) << id;

    Mouse::ClickIndicator(Button(IDC_RADIO_VERTEX));
    // Makes the member differ from its control, which is still partially checked; reading back
    // must overwrite the 0 with 2.
    panel->m_bAntialias = 0;
    ASSERT_TRUE(panel->UpdateData(TRUE));
    EXPECT_EQ(panel->m_iPolygonMode, 0);
    EXPECT_EQ(panel->m_bAntialias, 2);
    EXPECT_EQ(panel->m_bLighting, 1);
}

TEST_F(RenderingOptions, TabMovesThroughCheckBoxesAndTrackbars)
{
    ASSERT_TRUE(EventLoopWait::UntilActive(MainFrame()->m_hWnd));
    Button(IDC_CHECK_ANTIALIAS)->setFocus();
    std::vector<int> visited;
    // Seven steps from the antialias box reach the other seven stops once each, one short of
    // returning to the start. Each key goes to the widget that holds the focus at that moment.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->property("afxId").toInt());
    }
    EXPECT_EQ(visited, (std::vector<int>{IDC_CHECK_GOURAUD, IDC_CHECK_LIGHTING, IDC_CHECK_ROTATION, IDC_SLIDER_SCALE_X,
                                         IDC_SLIDER_SCALE_Y, IDC_SLIDER_SCALE_Z, IDC_CHECK_LINK_SCALE}));
}

TEST_F(RenderingOptions, EveryTabStopShowsItsFocusInSight)
{
    ASSERT_TRUE(EventLoopWait::UntilActive(MainFrame()->m_hWnd));
    auto* area = static_cast<QScrollArea*>(panel->m_hWnd);
    const std::vector<int> stops{IDC_CHECK_ANTIALIAS, IDC_CHECK_GOURAUD, IDC_CHECK_LIGHTING,  IDC_CHECK_ROTATION,
                                 IDC_SLIDER_SCALE_X,  IDC_SLIDER_SCALE_Y, IDC_SLIDER_SCALE_Z, IDC_CHECK_LINK_SCALE};
    // In the new window, whose panel scrolls, and maximised, where the whole panel is in sight.
    for (const bool maximised : {false, true}) {
        if (maximised)
            ActiveDocumentWindow()->SubWindow()->showMaximized();
        EventLoopWait::UntilSettled();
        // Exactly one of the two may be true: the scroll bar shows in the new window and is gone
        // when maximised.
        ASSERT_NE(maximised, area->verticalScrollBar()->isVisible());
        // The pictures below must show no focus, and the second pass begins with the focus where
        // the first round left it.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        std::vector<QImage> unfocused;
        for (int id : stops)
            unfocused.push_back(Control(panel, id)->grab().toImage());
        Control(panel, IDC_CHECK_ANTIALIAS)->setFocus(Qt::TabFocusReason);
        // A whole round, which ends where it began.
        for (size_t i = 1; i <= stops.size(); ++i) {
            QTest::keyClick(MainFrame()->m_hWnd->windowHandle(), Qt::Key_Tab);
            EventLoopWait::UntilSettled();
            // The remainder wraps the last step: with eight stops, step 7 expects index 7 and step
            // 8 expects index 0.
            const size_t expected = i % stops.size();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_EQ(focus, Control(panel, stops[expected]))
                << "Tab " << i << (maximised ? " maximised" : "") << " went to "
                << (focus ? focus->metaObject()->className() : "nothing");
            // Measured in the viewport's coordinates, where a control scrolled out of sight lies
            // partly or wholly outside the viewport's rectangle. The whole control has to be
            // inside.
            const QRect inArea(focus->mapTo(area->viewport(), QPoint()), focus->size());
            EXPECT_TRUE(area->viewport()->rect().contains(inArea)) << stops[expected] << " is out of sight";
            EXPECT_NE(focus->grab().toImage(), unfocused[expected]) << stops[expected] << " draws no focus";
        }
    }
}

} // namespace
