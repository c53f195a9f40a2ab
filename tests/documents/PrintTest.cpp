/*
 * Checks printing in two ways: by running the program as a separate process with print arguments,
 * and by sending commands or a print request to an application inside the test. The process runs
 * are judged by exit code, error text and the state of the target file, where a failed print must
 * leave the old file whole. The tests inside the application look at the dialogs that appear, at
 * which view gets the print, and at the preview's page count on its way from the profile through
 * the preview and back. Tests that need a machine without printers point CUPS at a server that
 * does not exist and undo this afterwards.
 */
#include "support/DocFixture.h"
#include "support/Mouse.h"

#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "view/RenderView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <cups/cups.h>


TEST_F(DocFixture, APrintToRunPrintsOneBlankPageIntoAPdfFileAndEnds)
{
    const QString path = File(QStringLiteral("model.wrl"), QByteArray("x"));
    const QString pdf = Folder() + QStringLiteral("/out.pdf");
    // The arguments after -pt are the document, the printer, the driver and the path to print
    // into.
    EXPECT_EQ(RunProgram({QStringLiteral("-pt"), path, QStringLiteral("PDF"), QStringLiteral("driver"), pdf}), 0);
    // The drawing check below means something only when there is a page to look at, so a wrong
    // count ends the test here.
    ASSERT_EQ(PdfPageCount(pdf), 1);
    EXPECT_FALSE(PdfDrawsSomething(pdf));

    // The same check sees a page that has something on it.
    const QString drawn = Folder() + QStringLiteral("/drawn.pdf");
    {
        // The block ends the painter first and then the writer, which completes the file before it
        // is read below.
        QPdfWriter writer(drawn);
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 500, 500), Qt::black);
    }
    EXPECT_TRUE(PdfDrawsSomething(drawn));
}

TEST_F(DocFixture, APrintRunWithoutAPrinterEndsWithAFailure)
{
    const QString path = File(QStringLiteral("model.wrl"));
    QByteArray errors;
    // No print server: no default printer, whatever the machine has.
    qputenv("CUPS_SERVER", QFile::encodeName(m_scratch.path() + QStringLiteral("/no-cups")));
    // The program inherits the environment of this process, so the variable is set only around the
    // run and does not reach later tests.
    const int code = RunProgram({QStringLiteral("-p"), path}, 20000, &errors);
    qunsetenv("CUPS_SERVER");
    EXPECT_EQ(code, 1);
    // One line of the program's own, and none of Qt's warnings.
    EXPECT_EQ(errors.toStdString(), "dravik: Nothing could be printed on the default printer: there is no default printer.\n");
}

// A print into a file whose folder takes only 1024 bytes more from the program: the file cannot
// be written completely.
TEST_F(DocFixture, APrintIntoAFileThatFailsLeavesTheFileAsItWas)
{
    const QString path = File(QStringLiteral("model.wrl"));
    // The old content is longer than the 1024 bytes that can be written, so a file that was
    // overwritten in part or cut short would differ from it.
    QByteArray before(5000, 'o');
    const QString pdf = File(QStringLiteral("kept.pdf"), before);
    QByteArray errors;
    // The shell ignores SIGXFSZ, and an ignored signal stays ignored across exec. A write beyond
    // the limit then fails with an error that the program can report, where the signal would have
    // killed it. The argument "sh" becomes $0, and what follows it is passed on through "$@".
    EXPECT_EQ(RunProgram({QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; exec prlimit --fsize=1024 -- \"$@\""),
                          QStringLiteral("sh"), QStringLiteral(DRAVIK_BINARY), QStringLiteral("-pt"), path,
                          QStringLiteral("PDF"), QStringLiteral("driver"), pdf},
                         20000, &errors, QStringLiteral("/bin/sh")),
              1);
    EXPECT_EQ(errors.toStdString(),
              "dravik: Nothing could be printed on " + pdf.toStdString() + ": it could not be written completely.\n");
    EXPECT_EQ(Read(pdf), before);
    // The two files are model.wrl and kept.pdf. Hidden names are included so that a temporary file
    // starting with a dot is counted too.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary file is left";
}

TEST_F(DocFixture, APrintIntoAFileReplacesItWithTheWholeDocument)
{
    const QString path = File(QStringLiteral("model.wrl"));
    const QString pdf = File(QStringLiteral("replaced.pdf"), QByteArray(5000, 'o'));
    // This is mode 0640, set explicitly so that a replacement created with default permissions can
    // be noticed.
    ASSERT_TRUE(QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = Folder() + QStringLiteral("/link.pdf");
    ASSERT_TRUE(QFile::link(pdf, link));
    // The print goes to the link, while the checks that follow look at the file it points to.
    EXPECT_EQ(RunProgram({QStringLiteral("-pt"), path, QStringLiteral("PDF"), QStringLiteral("driver"), link}), 0);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    // A PDF ends with this marker. Remains of the 5000 old bytes behind a shorter new document
    // would push it away from the end.
    EXPECT_TRUE(Read(pdf).trimmed().endsWith("%%EOF"));
    // QFileInfo also reports what the current user may do, in the User flags. They are masked out
    // because only owner, group and others make up the file's mode.
    const QFile::Permissions ownerGroupOther = QFileInfo(pdf).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) << "the file's mode is kept";
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    // The document, the PDF and the link make three; a leftover temporary file would be a fourth.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3) << "a temporary file is left";
}

TEST_F(DocFixture, APrintIntoSomethingThatIsNotAFileIsRefused)
{
    const QString path = File(QStringLiteral("model.wrl"));
    const QString folder = Folder() + QStringLiteral("/folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray errors;
    EXPECT_EQ(RunProgram({QStringLiteral("-pt"), path, QStringLiteral("PDF"), QStringLiteral("driver"), folder}, 20000,
                         &errors),
              1);
    EXPECT_EQ(errors.toStdString(), "dravik: Nothing could be printed on " + folder.toStdString() + ": it is not a regular file.\n");
    // The refusal must come before anything is created inside the folder.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(DocFixture, PrintSetupWithoutAPrinterSaysSo)
{
    StartDocApp();
    // No print server for this process: no printer, whatever the machine has.
    qputenv("CUPS_SERVER", QFile::encodeName(m_scratch.path() + QStringLiteral("/no-cups")));
    // A null name makes libcups forget the server it holds and take the default again, which now
    // comes from the variable just set. The second call, after the variable is removed, returns
    // later tests to the machine's own server.
    cupsSetServer(nullptr);
    const std::vector<MessageSeen> messages = MessagesOf([&] { Command(ID_FILE_PRINT_SETUP); });
    qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("No printer is installed."));
}

TEST_F(DocFixture, ADirectPrintIsBroughtToTheViewThatPrints)
{
    StartDocApp();
    const QString path = File(QStringLiteral("open.wrl"));
    ASSERT_NE(m_app->OpenDocumentFile(path.toUtf8().constData()), nullptr);
    CMDIChildWnd* frame = ActiveDocumentWindow();
    // With no active view, the print request cannot simply follow the active pane and has to find
    // the render view by itself.
    frame->SetActiveView(nullptr); // as a pane that does not print would be
    const QString pdf = Folder() + QStringLiteral("/routed.pdf");
    // Both paths go into one arg() call, which fills the markers in a single pass, so a percent
    // sign in the first path cannot be taken for a marker.
    EXPECT_EQ(SendRequest(QStringLiteral("[printto(\"%1\",\"PDF\",\"driver\",\"%2\")]").arg(path, pdf)),
              std::optional<bool>(true));
    // The answer to the request is not taken as the end of the print. The result of the wait is
    // ignored because the two checks below tell which condition was not met.
    WaitUntil([&] { return PdfPageCount(pdf) == 1 && Documents().size() == 1; });
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(Documents().size(), 1u); // the document printed is closed afterwards
}

TEST_F(DocFixture, PrintShowsThePrintDialogAndPreviewShowsTheBlankPage)
{
    StartDocApp();
    CMDIChildWnd* frame = ActiveDocumentWindow();
    // Print is disabled while the panel is the active view, as it is in a new window, so the
    // render view is activated first.
    frame->SetActiveView(RenderViewOf(frame));

    QString seen;
    WithDialogs([&] { Command(ID_FILE_PRINT); }, [&](QWidget* modal) {
        seen = modal->metaObject()->className();
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(seen, QStringLiteral("QPrintDialog"));

    // Starts at a value that no preview can report, so a preview that never opens fails the test.
    int pages = -1;
    WithDialogs([&] { Command(ID_FILE_PRINT_PREVIEW); }, [&](QWidget* modal) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        ASSERT_NE(preview, nullptr);
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        // Makes the widget request its pages now, so that the count read next belongs to a
        // finished preview.
        widget->updatePreview();
        pages = widget->pageCount();
        preview->reject();
    });
    EXPECT_EQ(pages, 1);
}

// Each case: the page count stored before the start ("" none), the view that print preview opens
// on, the view button pressed before it closes (none: left as it opened), and the count stored
// after the run.
TEST_F(DocFixture, PrintPreviewOpensOnTheStoredPageCountAndKeepsTheOneShownAtItsClose)
{
    // One run of the application. An empty kept means that the key must still be missing from the
    // profile afterwards. Pressing the button of the mode already shown changes nothing, so a
    // stored "0" stays "0" and does not become "1".
    struct Case {
        const char* stored;
        QPrintPreviewWidget::ViewMode opens;
        const char* pressed;
        const char* kept;
    };
    const Case cases[] = {
        {"", QPrintPreviewWidget::SinglePageView, nullptr, ""},
        {"", QPrintPreviewWidget::SinglePageView, "facingModeAction", "2"},
        // 0 and 1 both mean one page.
        {"0", QPrintPreviewWidget::SinglePageView, "singleModeAction", "0"},
        {"1", QPrintPreviewWidget::SinglePageView, "facingModeAction", "2"},
        {"2", QPrintPreviewWidget::FacingPagesView, nullptr, "2"},
        {"2", QPrintPreviewWidget::FacingPagesView, "singleModeAction", "1"},
        // More pages than two: all of them, here the one page that there is.
        {"3", QPrintPreviewWidget::AllPagesView, nullptr, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.stored + ", pressed " + (c.pressed ? c.pressed : "nothing"));
        // An empty string has the terminator as its first character, so the case without a stored
        // count starts with an empty profile. The profile must be written before the start, when
        // the count is read.
        WriteProfile(*c.stored ? QStringLiteral("[Settings]\nPreviewPages=%1\n").arg(QString::fromLatin1(c.stored))
                               : QString());
        StartDocApp();
        CMDIChildWnd* frame = ActiveDocumentWindow();
        frame->SetActiveView(RenderViewOf(frame));
        // Twice in the run: the second preview opens on what the first showed at its close.
        std::vector<QPrintPreviewWidget::ViewMode> opened;
        for (int preview = 0; preview < 2; ++preview)
            WithDialogs([&] { Command(ID_FILE_PRINT_PREVIEW); }, [&](QWidget* modal) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                auto* pages = dialog->findChild<QPrintPreviewWidget*>();
                ASSERT_NE(pages, nullptr);
                opened.push_back(pages->viewMode());
                // Only the first preview gets the click; the second one shows whether the choice
                // was carried over within the run.
                if (c.pressed && preview == 0) {
                    // The names are those Qt gives the actions in its own preview dialog, so this
                    // lookup depends on Qt. The click goes to the tool button that shows the
                    // action, as a user's would.
                    auto* action = dialog->findChild<QAction*>(QLatin1String(c.pressed));
                    ASSERT_NE(action, nullptr);
                    QWidget* button = dialog->findChild<QToolBar*>()->widgetForAction(action);
                    ASSERT_NE(button, nullptr);
                    Mouse::Click(button, button->rect().center());
                }
                dialog->reject();
            });
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0], c.opens);
        const QString kept = QString::fromLatin1(c.kept);
        // The second preview must match the count that will be stored: "2" gives facing pages; an
        // empty value, "0" or "1" gives a single page. In the last case a stored 3 opens on all
        // pages, but with one page present "1" is kept, so the second preview opens on a single
        // page.
        EXPECT_EQ(opened[1], kept == QStringLiteral("2")                          ? QPrintPreviewWidget::FacingPagesView
                             : kept.isEmpty() || kept.toInt() <= 1              ? QPrintPreviewWidget::SinglePageView
                                                                                 : QPrintPreviewWidget::AllPagesView);
        // The profile is checked after the application has ended, and releasing the object lets
        // the next case start with its own profile.
        ExitApp();
        m_app.reset();
        EXPECT_EQ(ProfileValue(QStringLiteral("Settings"), QStringLiteral("PreviewPages")), kept);
    }
}
