/*
 * Starts the application inside the test process and checks it from the outside in: the colours it
 * reads from and writes to the profile, the titles and numbers of its document windows, the About
 * box and the exit. A test that needs stored values writes the profile before StartApp, because
 * the colours are checked as soon as the start returns. Commands then go through the main frame,
 * and Pump lets their effects settle before windows are counted or titles read. The profile is
 * read back after the exit, which is when a run's colours are expected there.
 */
#include "support/AppFixture.h"

#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/docview/documents/Document.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "view/RenderView.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Group names with plain spaces, as ProfileValue takes them; the profile text in the tests spells
// the same groups with %20 for each space.
constexpr const char* kBack = "OpenGL back color";
constexpr const char* kAmbient = "OpenGL light ambient color";

QString Title(CMDIChildWnd* frame)
{
    return frame->GetWindowText();
}

// Runs `inspect` on the modal dialog that the next command opens, from inside its loop, once
// `look` finds it there; `look` looks while it lives.
void WhenDialogOpens(QTimer& look, const std::function<void(QDialog*)>& inspect)
{
    look.setInterval(10);
    // The timer is captured by reference, so it must outlive the dialog, while `inspect` is copied
    // and may be a temporary of the caller.
    QObject::connect(&look, &QTimer::timeout, [&look, inspect] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before `inspect` runs, so that a later tick cannot inspect the same dialog
            // twice if `inspect` lets events run.
            look.stop();
            inspect(dialog);
        }
    });
    look.start();
}

} // namespace

using Startup = AppFixture;

TEST_F(Startup, FirstRunWritesTheDefaultColoursAtExit)
{
    StartApp();
    EXPECT_EQ(m_app->m_crBackColor, RGB(0, 0, 0));
    EXPECT_EQ(m_app->m_crLightAmbientColor, RGB(200, 200, 200));
    EXPECT_FALSE(QFile::exists(ProfilePath())) << "nothing is written before the exit";
    EXPECT_EQ(ExitApp(), 0);
    for (const char* entry : {"Red", "Green", "Blue"}) {
        EXPECT_EQ(ProfileValue(kBack, entry), QStringLiteral("0")) << entry;
        EXPECT_EQ(ProfileValue(kAmbient, entry), QStringLiteral("200")) << entry;
    }
}

TEST_F(Startup, StoredValuesKeepTheirLowEightBitsAndBadOnesGiveTheDefault)
{
    // 300 is 256 + 44 and gives 44, and -1 has all low bits set and gives 255. 4294967296 is 2^32,
    // one more than 32 bits hold: it counts as bad and gives 200, not its low bits, which are 0.
    // The ambient Blue is absent and gives 200 too.
    WriteProfile(QStringLiteral("[OpenGL%20back%20color]\nRed=300\nGreen=abc\nBlue=-1\n"
                                "[OpenGL%20light%20ambient%20color]\nRed=4294967296\nGreen=7\n"));
    StartApp();
    EXPECT_EQ(m_app->m_crBackColor, RGB(44, 0, 255));
    EXPECT_EQ(m_app->m_crLightAmbientColor, RGB(200, 7, 200));
    ExitApp();
    // The exit stores the values in use, not the text that was read: 300 has become 44 and "abc"
    // has become 0.
    EXPECT_EQ(ProfileValue(kBack, "Red"), QStringLiteral("44"));
    EXPECT_EQ(ProfileValue(kBack, "Green"), QStringLiteral("0"));
    EXPECT_EQ(ProfileValue(kBack, "Blue"), QStringLiteral("255"));
    EXPECT_EQ(ProfileValue(kAmbient, "Red"), QStringLiteral("200"));
    EXPECT_EQ(ProfileValue(kAmbient, "Green"), QStringLiteral("7"));
}

TEST_F(Startup, FirstDocumentWindowShowsTheStoredBackground)
{
    WriteProfile(QStringLiteral("[OpenGL%20back%20color]\nRed=0\nGreen=0\nBlue=255\n"));
    StartApp();
    CRenderView* view = RenderViewOf();
    ASSERT_NE(view, nullptr);
    // The view holds each colour part as a fraction, so the stored 255 is 1.0 here.
    EXPECT_EQ(view->m_fBackBlue, 1.0f);
    EXPECT_EQ(view->m_fBackRed, 0.0f);
    // Asks for a new paint, so that the wait below has one to see even if the window was already
    // painted at the start.
    view->Invalidate(FALSE);
    ASSERT_TRUE(WaitForPaint(view));
    const QImage image = Grab(view->m_hWnd);
    // The mask drops the alpha byte. QImage gives pixels as 0xAARRGGBB, so pure blue is 0x0000FF,
    // whereas RGB(0, 0, 255) has blue in the high byte.
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(Startup, NewDocumentsCountOnAndNeverBack)
{
    StartApp();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    EXPECT_EQ(Title(ActiveDocumentWindow()), QStringLiteral("Model1"));
    EXPECT_EQ(MainFrame()->GetWindowText(), QStringLiteral("Morvane - Model1"));

    MainFrame()->ExecuteCommand(ID_FILE_NEW);
    Pump();
    EXPECT_EQ(Title(ActiveDocumentWindow()), QStringLiteral("Model2"));
    for (CMDIChildWnd* frame : DocumentWindows())
        frame->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(MainFrame()->GetWindowText(), QStringLiteral("Morvane"));

    // With no document left, the next one is still Model3: closing Model1 and Model2 does not free
    // their numbers.
    MainFrame()->ExecuteCommand(ID_FILE_NEW);
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    EXPECT_EQ(Title(ActiveDocumentWindow()), QStringLiteral("Model3"));
}

TEST_F(Startup, NewWindowNumbersTheWindowsOfADocument)
{
    StartApp();
    CMDIChildWnd* first = ActiveDocumentWindow();
    MainFrame()->ExecuteCommand(ID_WINDOW_NEW);
    Pump();
    CMDIChildWnd* second = ActiveDocumentWindow();
    ASSERT_NE(first, second);
    // One document with two views: the new window shares the model instead of opening another,
    // which is why the main title stays without a window number.
    EXPECT_EQ(RenderViewOf(first)->GetDocument(), RenderViewOf(second)->GetDocument());
    EXPECT_NE(RenderViewOf(first), RenderViewOf(second));
    EXPECT_EQ(Title(first), QStringLiteral("Model1:1"));
    EXPECT_EQ(Title(second), QStringLiteral("Model1:2"));
    EXPECT_EQ(MainFrame()->GetWindowText(), QStringLiteral("Morvane - Model1"));

    second->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    // The document outlives its second window, and the ":1" goes once a single window is left.
    EXPECT_EQ(Title(first), QStringLiteral("Model1"));

    MainFrame()->ExecuteCommand(ID_FILE_CLOSE);
    Pump();
    EXPECT_TRUE(DocumentWindows().empty()) << "Close closes the document without asking";
}

TEST_F(Startup, AboutBoxComesFromItsTemplateAndOkEndsIt)
{
    StartApp();
    bool inspected = false;
    QTimer look;
    // Set up before the command, because ExecuteCommand returns only after the dialog has ended;
    // the click at the end of the lambda is what ends it.
    WhenDialogOpens(look, [&inspected](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Dravik"));
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Dravik Version 1.0")));
        const auto buttons = dialog->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.front()->text(), QStringLiteral("OK"));
        EXPECT_TRUE(buttons.front()->isDefault());
        EXPECT_FALSE(dialog->isSizeGripEnabled());
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a modal frame is not resized";
        inspected = true;
        buttons.front()->click();
    });
    MainFrame()->ExecuteCommand(ID_APP_ABOUT);
    // Without this check the test would pass even if no dialog had opened, since the expectations
    // in the lambda would never run.
    EXPECT_TRUE(inspected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Startup, ExitClosesTheMainWindowAndWritesTheColours)
{
    StartApp();
    // Differs from the defaults in each part, so the 2 read back for Green cannot be a default of
    // 0.
    m_app->m_crBackColor = RGB(1, 2, 3);
    MainFrame()->ExecuteCommand(ID_APP_EXIT);
    Pump();
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(m_app->ExitInstance(), 0);
    EXPECT_EQ(ProfileValue(kBack, "Green"), QStringLiteral("2"));
}
