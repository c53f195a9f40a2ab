/*
 * Clicks the colour swatches on the panel and follows the chosen colour to where it should arrive:
 * the application's setting, the view's own values, the OpenGL state, the drawn pixels and the
 * stored profile. The dialog is modal, so a driver object answers it from a timer while it is
 * open; the driver has to exist before the mouse release that opens the dialog. Afterwards the
 * test asks the driver whether a dialog came up and which colour it started on.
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
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Answers the next colour dialog as a user would: confirms a colour, clicks OK on the colour it
// opened on, or cancels.
class ColorDialogDriver {
public:
    // An empty tag that picks the second constructor. It keeps clicking OK unchanged apart from an
    // empty choice, which means cancel.
    struct OkAsOpened {};

    explicit ColorDialogDriver(std::optional<QColor> choice) : m_choice(choice) { Start(); }
    explicit ColorDialogDriver(OkAsOpened) : m_okAsOpened(true) { Start(); }

    bool Opened() const { return m_initial.has_value(); }
    // Without a dialog this is an invalid QColor, which equals no real colour, so a comparison
    // then fails.
    QColor Initial() const { return m_initial.value_or(QColor()); }
    // What was true of the dialog while it was open.
    QWidget* owner = nullptr;
    bool qtsOwn = false;
    bool applicationModal = false;
    // Runs once the dialog is open, before it is answered.
    std::function<void()> whileOpen;

private:
    void Start()
    {
        // The dialog appears only after the driver is set up, so it is looked for every 10
        // milliseconds. The timer keeps firing inside the dialog's own event loop.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }

    void Answer()
    {
        // With no modal widget, or one of another type, the cast gives null and the timer simply
        // tries again.
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before anything else, because whileOpen may run the event loop and a further
        // tick would then answer the dialog a second time. One driver therefore answers one
        // dialog.
        m_timer.stop();
        // Read before the answer, since setting the choice changes the current colour.
        m_initial = dialog->currentColor();
        owner = dialog->parentWidget();
        qtsOwn = dialog->testOption(QColorDialog::DontUseNativeDialog);
        applicationModal = dialog->windowModality() == Qt::ApplicationModal;
        if (whileOpen)
            whileOpen();
        if (m_okAsOpened) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            ASSERT_NE(ok, nullptr);
            // A real click on the button, unlike accept(), takes the dialog through its own
            // handling of OK with the colour left untouched.
            Mouse::Click(ok, ok->rect().center());
            return;
        }
        if (!m_choice) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(*m_choice);
        dialog->accept();
    }

    std::optional<QColor> m_choice;
    bool m_okAsOpened = false;
    std::optional<QColor> m_initial;
    QTimer m_timer;
};

std::array<GLfloat, 4> ClearColor(CRenderView* view)
{
    // OpenGL answers for whichever context is current, so the view's context is made current
    // first; otherwise the values could be another view's.
    std::array<GLfloat, 4> color{};
    EXPECT_TRUE(view->MakeContextCurrent());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color.data());
    return color;
}

std::array<GLfloat, 4> LightAmbient(CRenderView* view)
{
    std::array<GLfloat, 4> ambient{};
    EXPECT_TRUE(view->MakeContextCurrent());
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient.data());
    return ambient;
}

class Colors : public DocumentWindowFixture {
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        StartApp();
    }

    QWidget* Form(CMDIChildWnd* frame = nullptr) const { return PanelOf(frame)->ClientWidget(); }

    QRect Swatch(int id, CMDIChildWnd* frame = nullptr) const
    {
        // The geometry is relative to the control's parent, and the tests use its points directly
        // as positions on the form.
        return Control(PanelOf(frame), id)->geometry();
    }

    // A press and a release on the form; a colour dialog that opens is answered by the driver
    // that the test has set up.
    static void PressAndRelease(QWidget* form, QPoint press, QPoint release)
    {
        Mouse::Press(form, press);
        Mouse::Release(form, release);
        EventLoopWait::UntilSettled();
    }

    CDravikApp* App() const { return m_app.get(); }
};

TEST_F(Colors, NewWindowShowsBothColoursInTheirSwatches)
{
    CFormCommandView* panel = PanelOf();
    panel->Invalidate();
    EventLoopWait::UntilSettled();
    const QImage form = GrabWidget(Form());
    // The mask drops the alpha byte, leaving red, green and blue. In the next line C8 is 200, the
    // default of each light channel.
    EXPECT_EQ(form.pixel(Swatch(IDC_FRAME_COLOR_BACK).center()) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(form.pixel(Swatch(IDC_FRAME_COLOR_LIGHT).center()) & 0xFFFFFF, 0xC8C8C8u);
    // A point near the form's corner gives the plain background, which the unused frames have to
    // match.
    const QRgb face = form.pixel(2, 2);
    for (int id : {IDC_FRAME_EMPTY_1, IDC_FRAME_EMPTY_2})
        EXPECT_EQ(form.pixel(Swatch(id).center()), face) << id;
}

TEST_F(Colors, RedBackgroundReachesTheActiveViewOnly)
{
    CMDIChildWnd* a = ActiveDocumentWindow();
    CMDIChildWnd* b = NewTiledDocumentWindow();
    ColorDialogDriver driver(QColor(255, 0, 0));
    const QPoint onSwatch = Swatch(IDC_FRAME_COLOR_BACK, b).center();
    PressAndRelease(Form(b), onSwatch, onSwatch);
    ASSERT_TRUE(driver.Opened());
    // The setting belongs to the application and is shared by all windows, whereas the background
    // values checked next belong to one view.
    EXPECT_EQ(App()->m_crBackColor, RGB(255, 0, 0));

    CRenderView* viewB = RenderViewOf(b);
    EXPECT_EQ(viewB->m_fBackRed, 1.0f);
    EXPECT_EQ(viewB->m_fBackGreen, 0.0f);
    EXPECT_EQ(viewB->m_fBackBlue, 0.0f);
    const QImage frameB = FrameAfter(viewB, [viewB] { viewB->Invalidate(FALSE); });
    EXPECT_EQ(ClearColor(viewB), (std::array<GLfloat, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(frameB.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(GrabWidget(Form(b)).pixel(onSwatch) & 0xFFFFFF, 0xFF0000u);

    // A keeps its background; its swatch shows the new setting once it repaints.
    CRenderView* viewA = RenderViewOf(a);
    EXPECT_EQ(viewA->m_fBackRed, 0.0f);
    const QImage frameA = FrameAfter(viewA, [viewA] { viewA->Invalidate(FALSE); });
    EXPECT_EQ(frameA.pixel(2, 2) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(ClearColor(viewA), (std::array<GLfloat, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    PanelOf(a)->Invalidate();
    EventLoopWait::UntilSettled();
    EXPECT_EQ(GrabWidget(Form(a)).pixel(Swatch(IDC_FRAME_COLOR_BACK, a).center()) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Colors, WhiteGivesExactlyOne)
{
    ColorDialogDriver driver(QColor(255, 255, 255));
    const QPoint onSwatch = Swatch(IDC_FRAME_COLOR_BACK).center();
    PressAndRelease(Form(), onSwatch, onSwatch);
    ASSERT_TRUE(driver.Opened());
    CRenderView* view = RenderViewOf();
    // The comparison is exact, so 255 has to scale to 1.0f with no rounding left over.
    EXPECT_EQ(view->m_fBackRed, 1.0f);
    EXPECT_EQ(view->m_fBackGreen, 1.0f);
    EXPECT_EQ(view->m_fBackBlue, 1.0f);
}

TEST_F(Colors, CancelChangesNothing)
{
    for (int id : {IDC_FRAME_COLOR_BACK, IDC_FRAME_COLOR_LIGHT}) {
        // Made anew for each swatch, since a driver stops after its first dialog.
        ColorDialogDriver driver(std::nullopt);
        const QPoint onSwatch = Swatch(id).center();
        PressAndRelease(Form(), onSwatch, onSwatch);
        ASSERT_TRUE(driver.Opened()) << id;
    }
    EXPECT_EQ(App()->m_crBackColor, RGB(0, 0, 0));
    EXPECT_EQ(App()->m_crLightAmbientColor, RGB(200, 200, 200));
    EXPECT_EQ(RenderViewOf()->m_fBackRed, 0.0f);
    // The untouched ambient term is 0.7, not the setting's 200 / 255, which is about 0.784. A
    // cancel that applied the setting anyway would show up here.
    EXPECT_EQ(LightAmbient(RenderViewOf()), (std::array<GLfloat, 4>{0.7f, 0.7f, 0.7f, 1.0f}));
}

TEST_F(Colors, OkOnTheColourAsOpenedKeepsIt)
{
    struct Case {
        int swatch;
        QColor initial;
    };
    // Black, the default background, has no preselection of its own; the dialog still opens on it.
    for (const Case& c : {Case{IDC_FRAME_COLOR_BACK, QColor(0, 0, 0)}, Case{IDC_FRAME_COLOR_LIGHT, QColor(200, 200, 200)}}) {
        ColorDialogDriver driver(ColorDialogDriver::OkAsOpened{});
        const QPoint onSwatch = Swatch(c.swatch).center();
        PressAndRelease(Form(), onSwatch, onSwatch);
        ASSERT_TRUE(driver.Opened()) << c.swatch;
        EXPECT_EQ(driver.Initial(), c.initial) << c.swatch;
    }
    EXPECT_EQ(App()->m_crBackColor, RGB(0, 0, 0));
    EXPECT_EQ(App()->m_crLightAmbientColor, RGB(200, 200, 200));
    CRenderView* view = RenderViewOf();
    EXPECT_EQ(view->m_fBackRed, 0.0f);
    EXPECT_EQ(view->m_fBackGreen, 0.0f);
    EXPECT_EQ(view->m_fBackBlue, 0.0f);
    const QImage frame = FrameAfter(view, [view] { view->Invalidate(FALSE); });
    EXPECT_EQ(frame.pixel(2, 2) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(GrabWidget(Form()).pixel(Swatch(IDC_FRAME_COLOR_BACK).center()) & 0xFFFFFF, 0x000000u);
}

TEST_F(Colors, LightColourSetsTheAmbientTermOfTheActiveView)
{
    CMDIChildWnd* a = ActiveDocumentWindow();
    CMDIChildWnd* b = NewTiledDocumentWindow();
    ColorDialogDriver driver(QColor(200, 100, 0));
    const QPoint onSwatch = Swatch(IDC_FRAME_COLOR_LIGHT, b).center();
    PressAndRelease(Form(b), onSwatch, onSwatch);
    ASSERT_TRUE(driver.Opened());
    EXPECT_EQ(driver.Initial(), QColor(200, 200, 200));
    EXPECT_EQ(driver.owner, MainFrame()->m_hWnd);
    EXPECT_TRUE(driver.qtsOwn);
    EXPECT_TRUE(driver.applicationModal);
    EXPECT_EQ(App()->m_crLightAmbientColor, RGB(200, 100, 0));
    // Multiplying by this factor can differ from dividing by 255 in the last bit, and the arrays
    // are compared exactly.
    constexpr float unit = 1.0f / 255.0f;
    EXPECT_EQ(LightAmbient(RenderViewOf(b)), (std::array<GLfloat, 4>{200 * unit, 100 * unit, 0.0f, 1.0f}));
    EXPECT_EQ(LightAmbient(RenderViewOf(a)), (std::array<GLfloat, 4>{0.7f, 0.7f, 0.7f, 1.0f}));
    // C86400 is the chosen colour in hexadecimal: 200, 100, 0.
    EXPECT_EQ(GrabWidget(Form(b)).pixel(onSwatch) & 0xFFFFFF, 0xC86400u);
}

TEST_F(Colors, OnlyAReleaseOnASwatchOpensTheDialog)
{
    const QRect swatch = Swatch(IDC_FRAME_COLOR_BACK);
    const QPoint elsewhere(2, 2);
    struct Case {
        const char* what;
        QPoint press;
        QPoint release;
        bool opens;
    };
    // A QRect's right and bottom are its last pixels inside. For a swatch starting at 10 and 20
    // wide, the right edge is 29, which still opens the dialog, and 30 is the first point that
    // does not.
    const Case cases[] = {
        {"press elsewhere, release on it", elsewhere, swatch.center(), true},
        {"press on it, release elsewhere", swatch.center(), elsewhere, false},
        {"release on its left and top frame", swatch.topLeft(), swatch.topLeft(), true},
        {"release on its right and bottom frame", swatch.bottomRight(), swatch.bottomRight(), true},
        {"release just right of it", swatch.topRight() + QPoint(1, 0), swatch.topRight() + QPoint(1, 0), false},
        {"release just below it", swatch.bottomLeft() + QPoint(0, 1), swatch.bottomLeft() + QPoint(0, 1), false},
        {"release on an empty frame", Swatch(IDC_FRAME_EMPTY_1).center(), Swatch(IDC_FRAME_EMPTY_1).center(), false},
        {"release on the light swatch", Swatch(IDC_FRAME_COLOR_LIGHT).center(), Swatch(IDC_FRAME_COLOR_LIGHT).center(),
         true},
    };
    for (const Case& c : cases) {
        // Cancelling leaves the colours as they were, so no case affects the next. When no dialog
        // opens, the driver and its timer go at the end of the pass.
        ColorDialogDriver driver(std::nullopt);
        PressAndRelease(Form(), c.press, c.release);
        EXPECT_EQ(driver.Opened(), c.opens) << c.what;
    }
}

TEST_F(Colors, ChosenColourIsTheNextRunsStart)
{
    ColorDialogDriver driver(QColor(10, 20, 30));
    const QPoint onSwatch = Swatch(IDC_FRAME_COLOR_BACK).center();
    PressAndRelease(Form(), onSwatch, onSwatch);
    ASSERT_TRUE(driver.Opened());
    // The profile is read after the program has ended and before the next start.
    ExitApp();
    EXPECT_EQ(ProfileValue(QStringLiteral("OpenGL back color"), QStringLiteral("Red")), QStringLiteral("10"));
    EXPECT_EQ(ProfileValue(QStringLiteral("OpenGL back color"), QStringLiteral("Green")), QStringLiteral("20"));
    EXPECT_EQ(ProfileValue(QStringLiteral("OpenGL back color"), QStringLiteral("Blue")), QStringLiteral("30"));

    StartApp();
    EXPECT_EQ(RenderViewOf()->m_fBackRed, 10 * (1.0f / 255.0f));
    ColorDialogDriver next(std::nullopt);
    // The form is fetched again because the first run's widgets are gone; the swatch's position is
    // a plain point and still serves.
    PressAndRelease(Form(), onSwatch, onSwatch);
    EXPECT_EQ(next.Initial(), QColor(10, 20, 30));
}

TEST_F(Colors, TheViewKeepsTurningWhileTheDialogIsOpen)
{
    CRenderView* view = RenderViewOf();
    Mouse::ClickIndicator(Control<QAbstractButton>(PanelOf(), IDC_CHECK_ROTATION));
    // Starts at zero so that the final check fails if the dialog's callback has not run.
    float turnedWhileOpen = 0;
    ColorDialogDriver driver(std::nullopt);
    driver.whileOpen = [&] {
        const float whenOpened = view->m_fAngleY;
        // Degrees turned forward since, across a full turn too.
        const auto turned = [&] { return std::fmod(view->m_fAngleY - whenOpened + 360.0f, 360.0f); };
        // If the dialog opened at 355 degrees and the view is now at 5, the sum is 5 - 355 + 360 =
        // 10, so the wait ends. From 2 to 12 it is 370, which fmod brings back to 10.
        EventLoopWait::Until([&] { return turned() >= 10.0f; });
        turnedWhileOpen = turned();
    };
    // The press and release alone: with the view turning, the program never settles.
    const QPoint onSwatch = Swatch(IDC_FRAME_COLOR_BACK).center();
    Mouse::Press(Form(), onSwatch);
    Mouse::Release(Form(), onSwatch);
    ASSERT_TRUE(driver.Opened());
    EXPECT_GE(turnedWhileOpen, 10.0f);
}

} // namespace
