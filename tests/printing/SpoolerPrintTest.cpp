/*
 * Prints to the queues of the suite's CUPS scheduler and checks the jobs that arrive there and the
 * pages that they carry. A test either runs the program as a process of its own with a command
 * line, or starts the application inside the test and answers its modal dialogs from a callback
 * given to WithDialogs. Afterwards NewJobs waits for the scheduler and returns the test's jobs,
 * whose PDF files InfoOf reads. The scheduler outlives the single test, so a queue that a test
 * leaves stopped is usable again only because the fixture resumes it before the next one.
 */
#include "SchedulerFixture.h"

#include "support/ComposedScreen.h"
#include "support/Mouse.h"
#include "support/RunTool.h"
#include "support/XKeyboard.h"

#include "platform/core/AfxRes.h"
#include "frames/MainFrame.h"
#include "platform/docview/documents/Document.h"
#include "platform/docview/frames/MDIChildWnd.h"
#include "platform/print/PrintSetupDialog.h"
#include "view/RenderView.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

// What pdfinfo says of a PDF file: its title, pages and the size of its first page in points.
struct PdfInfo {
    QString title;
    int pages = 0;
    double width = 0;
    double height = 0;
};

// Searches the children at any depth and compares the whole text, so a label with a mnemonic's
// ampersand would not match. The result is null when nothing matches, and the callers assert on it
// before they trigger it.
QAction* ActionOf(QWidget* window, const QString& text)
{
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Reads the fields out of pdfinfo's text output. A field that the text lacks stays empty or 0,
// because a failed match captures an empty string and that converts to 0; a caller that expects
// one page then fails on the number.
PdfInfo InfoOf(const QString& path)
{
    PdfInfo info;
    const QString text = RunTool(QStringLiteral("pdfinfo"), {path});
    // The multiline option lets the caret and the dollar sign match at each line's ends. Without
    // it the title would be found only at the very start of the output.
    info.title = QRegularExpression(QStringLiteral("^Title: *(.*)$"), QRegularExpression::MultilineOption)
                     .match(text)
                     .captured(1)
                     .trimmed();
    info.pages = QRegularExpression(QStringLiteral("^Pages: *(\\d+)"), QRegularExpression::MultilineOption)
                     .match(text)
                     .captured(1)
                     .toInt();
    // Takes the two numbers and leaves the unit and the paper's name after them alone: "Page size:
    // 595 x 420 pts" gives a width of 595 and a height of 420.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size: *([\\d.]+) x ([\\d.]+)"), QRegularExpression::MultilineOption)
            .match(text);
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    return info;
}

} // namespace

// The queues: "first" (the default), "second", "overquota", which refuses every job, and "raw",
// which has no driver.
class SpoolerPrintTest : public SchedulerFixture {
protected:
    // Each test starts with every queue taking jobs.
    SpoolerPrintTest() : SchedulerFixture({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("overquota")}) {}

    // The queues are added one after the other, and the chain stops at the first that cannot be
    // added. If the scheduler itself reports a problem no queue is added, and the assertion in the
    // fixture's SetUp fails each test with the problem's text. The object is deleted by the
    // fixture's TearDownTestSuite.
    static void SetUpTestSuite()
    {
        s_cups = new PrivateCups;
        if (s_cups->Problem().isEmpty() && s_cups->AddQueue(QStringLiteral("first")) &&
            s_cups->AddQueue(QStringLiteral("second")) &&
            s_cups->AddQueue(QStringLiteral("raw"), {}, PrivateCups::Driver::none))
            AddOverQuotaQueue();
    }
    // A queue that refuses every job once it has taken one: at most 1 KiB a day.
    static void AddOverQuotaQueue()
    {
        const QString queue = QStringLiteral("overquota");
        if (!s_cups->AddQueue(queue, {QStringLiteral("job-quota-period=86400"), QStringLiteral("job-k-limit=1")}))
            return;
        // The limit bites only after a first job, so one is printed here. Job sizes count in KiB
        // rounded up, so even this page of 14 bytes uses up the whole day's allowance (86400
        // seconds).
        QTemporaryDir folder;
        QFile page(folder.filePath(QStringLiteral("page.ps")));
        page.open(QIODevice::WriteOnly);
        page.write("%!PS\nshowpage\n");
        page.close();
        s_cups->Tool(QStringLiteral("lp"), {QStringLiteral("-d"), queue, page.fileName()});
        // The job is finished before the first test counts the jobs, so it belongs to those that
        // NewJobs leaves out.
        s_cups->WaitForJobs();
    }
    // The document printed last on the queue, as its printer wrote it.
    static QString LastPrinted(const QString& queue)
    {
        // A queue that has printed nothing gives an empty string, on which the callers' checks of
        // the file's name fail, where back() on an empty list would be undefined.
        const QStringList files = s_cups->PrintedFiles(queue);
        return files.isEmpty() ? QString() : files.back();
    }

    // Print Setup: the printer, the paper (by its key) and landscape, then OK.
    void ChoosePrintSetup(const QString& printerName, const QString& paperKey)
    {
        // The callback runs while the dialog is open, inside the command that opened it. A failed
        // ASSERT in it leaves only the callback and not the test, which goes on with the checks
        // after WithDialogs.
        const int dialogs = WithDialogs([&] { Command(ID_FILE_PRINT_SETUP); }, [&](QWidget* modal) {
            auto* dialog = qobject_cast<PrintSetupDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            auto* printer = dialog->findChild<QComboBox*>(QStringLiteral("printer"));
            auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
            ASSERT_TRUE(printer && paper);
            printer->setCurrentIndex(printer->findText(printerName));
            // The paper is looked up after the printer has been set, since the list holds the
            // papers of the chosen printer. An index from before could stand for another paper, or
            // for none.
            const int paperIndex = paper->findData(paperKey);
            ASSERT_GE(paperIndex, 0) << paperKey.toStdString() << " is not offered";
            paper->setCurrentIndex(paperIndex);
            // The label may carry an ampersand for its mnemonic, which is removed from the copy
            // that text() returns, so the button keeps its own. If no button matched, the paper
            // would stay upright and the checks for a landscape page would fail.
            for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
                if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Landscape"))
                    button->click();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(dialogs, 1);
    }
};

TEST_F(SpoolerPrintTest, APrintRunPrintsOneBlankPageNamedAfterTheDocumentOnTheDefaultQueue)
{
    const QString path = File(QStringLiteral("model.wrl"), QByteArray("x"));
    QByteArray errors;
    EXPECT_EQ(RunProgram({QStringLiteral("-p"), path}, 30000, &errors), 0);
    EXPECT_EQ(errors.toStdString(), "");
    // NewJobs returns only after waiting for the scheduler, so the printer's output is looked for
    // below when the job has been dealt with.
    const std::vector<PrivateCups::Job> jobs = NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, QStringLiteral("first"));
    EXPECT_EQ(jobs[0].name, QStringLiteral("model.wrl"));
    const PdfInfo sent = InfoOf(jobs[0].document);
    EXPECT_EQ(sent.title, QStringLiteral("model.wrl"));
    EXPECT_EQ(sent.pages, 1);
    // What the queue's printer made of it: one page with nothing on it.
    const QString printed = LastPrinted(QStringLiteral("first"));
    EXPECT_TRUE(printed.contains(QStringLiteral("model.wrl"))) << printed.toStdString();
    EXPECT_EQ(InfoOf(printed).pages, 1);
    EXPECT_FALSE(PdfDrawsSomething(printed));
}

TEST_F(SpoolerPrintTest, APrintToRunPrintsOnTheQueueThatItNames)
{
    const QString path = File(QStringLiteral("named.wrl"));
    // A port that is no absolute path is the queue's, also one that starts with ":" (which Qt
    // alone takes for a resource's path).
    const QStringList queuePorts{QStringLiteral("cups-pdf:/second"), QStringLiteral(":second.pdf")};
    for (const QString& port : queuePorts) {
        SCOPED_TRACE(qPrintable(port));
        QByteArray errors;
        EXPECT_EQ(RunProgram({QStringLiteral("-pt"), path, QStringLiteral("second"), QStringLiteral("CUPS-PDF"), port},
                             30000, &errors),
                  0);
        EXPECT_EQ(errors.toStdString(), "");
        // The jobs add up over the loop, so the last one is this run's. The total after the loop
        // shows that each run sent just one.
        const std::vector<PrivateCups::Job> jobs = NewJobs();
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().queue, QStringLiteral("second"));
        EXPECT_EQ(jobs.back().name, QStringLiteral("named.wrl"));
    }
    EXPECT_EQ(NewJobs().size(), size_t(queuePorts.size()));
    EXPECT_TRUE(LastPrinted(QStringLiteral("second")).contains(QStringLiteral("named.wrl")));

    // A port that is a file's path still prints into that file, not on a queue.
    const QString pdf = Folder() + QStringLiteral("/out.pdf");
    EXPECT_EQ(RunProgram({QStringLiteral("-pt"), path, QStringLiteral("second"), QStringLiteral("driver"), pdf}), 0);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(InfoOf(pdf).title, QStringLiteral("named.wrl"));
    // The count is still 2, one for each port in the list, which shows that the print into the
    // file did not reach a queue as well.
    EXPECT_EQ(NewJobs().size(), size_t(queuePorts.size()));
}

// Each case: how the queue is set before the run, the command line's printer ("" for a print
// run on the default queue), and the line that the run must end with.
TEST_F(SpoolerPrintTest, APrintThatTheSpoolerCannotTakeEndsWithOneLineAndExitCodeOne)
{
    struct Case {
        const char* tool;
        const char* queue;
        const char* printer;
        const char* line;
        // Asked as the desktop asks, by a run that the desktop started for it alone.
        bool fromDesktop = false;
    };
    // The texts are compared whole, line end included, so an extra line of output fails a case as
    // much as a wrong one. The last two cases repeat earlier ones by way of the desktop's
    // arguments and expect the same words.
    const Case cases[] = {
        {nullptr, nullptr, "missing", "dravik: Nothing could be printed on missing: there is no such printer.\n"},
        {"cupsdisable", "first", "", "dravik: Nothing could be printed on first: the printer is stopped.\n"},
        {"cupsreject", "first", "", "dravik: Nothing could be printed on first: the printer does not accept jobs.\n"},
        {"cupsdisable", "second", "second", "dravik: Nothing could be printed on second: the printer is stopped.\n"},
        {nullptr, nullptr, "overquota",
         "dravik: Nothing could be printed on overquota: the job was refused (Quota limit reached).\n"},
        {nullptr, nullptr, "missing", "dravik: Nothing could be printed on missing: there is no such printer.\n", true},
        {"cupsdisable", "first", "", "dravik: Nothing could be printed on first: the printer is stopped.\n", true},
    };
    const QString path = File(QStringLiteral("model.wrl"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.tool)
            s_cups->Tool(QString::fromLatin1(c.tool), {QString::fromLatin1(c.queue)});
        QStringList arguments{QStringLiteral("-p"), path};
        // With the printer "second" the arguments become -pt, the path, second, driver, port. The
        // word "port" is no absolute path, so the print goes to the queue and not into a file.
        if (*c.printer)
            arguments = {QStringLiteral("-pt"), path, QString::fromLatin1(c.printer), QStringLiteral("driver"),
                         QStringLiteral("port")};
        // Replaces the arguments set above by the desktop's form: -dde and the path, followed by
        // printto with the printer, driver and port, or by print alone for the default queue.
        if (c.fromDesktop) {
            arguments = {QStringLiteral("-dde"), path};
            if (*c.printer)
                arguments << QStringLiteral("printto") << QString::fromLatin1(c.printer) << QStringLiteral("driver")
                          << QStringLiteral("port");
            else
                arguments << QStringLiteral("print");
        }
        QByteArray errors;
        EXPECT_EQ(RunProgram(arguments, 30000, &errors), 1);
        EXPECT_EQ(errors.toStdString(), c.line);
        // Resumed within the loop, because the next case may use the same queue: the third case
        // makes "first" reject jobs and expects that message, just after the second case had
        // stopped it.
        if (c.tool)
            s_cups->Resume(QString::fromLatin1(c.queue));
    }
    // Covers the refused job on "overquota" too: a refusal must not leave a job behind in the
    // scheduler's list.
    EXPECT_TRUE(NewJobs().empty());
}

TEST_F(SpoolerPrintTest, PrintSetupShowsTheQueuesAndTheDefaultPrintersOwnPaper)
{
    StartDocApp();
    QStringList printers;
    QString shownPrinter;
    QString shownPaper;
    // The dialog is only read and then rejected. What it shows is copied out, because its widgets
    // are not to be used once it has closed.
    WithDialogs([&] { Command(ID_FILE_PRINT_SETUP); }, [&](QWidget* modal) {
        auto* dialog = qobject_cast<PrintSetupDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        auto* printer = dialog->findChild<QComboBox*>(QStringLiteral("printer"));
        auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
        ASSERT_TRUE(printer && paper);
        for (int i = 0; i < printer->count(); ++i)
            printers.append(printer->itemText(i));
        shownPrinter = printer->currentText();
        shownPaper = paper->currentData().toString();
        dialog->reject();
    });
    // The names are in alphabetical order, not in the order in which the suite added them, which
    // was first, second, raw, overquota.
    EXPECT_EQ(printers, QStringList({QStringLiteral("first"), QStringLiteral("overquota"), QStringLiteral("raw"),
                                     QStringLiteral("second")}));
    EXPECT_EQ(shownPrinter, QStringLiteral("first"));
    EXPECT_EQ(shownPaper, QStringLiteral("A4")) << "the default printer's own paper";
}

TEST_F(SpoolerPrintTest, AQueueWithoutADriverOffersThePaperSizesThatQtKnowsTheLocalesFirst)
{
    StartDocApp();
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(RenderViewOf(frame));
    QStringList offered;
    QString shown;
    WithDialogs([&] { Command(ID_FILE_PRINT_SETUP); }, [&](QWidget* modal) {
        auto* printer = modal->findChild<QComboBox*>(QStringLiteral("printer"));
        auto* paper = modal->findChild<QComboBox*>(QStringLiteral("paper"));
        ASSERT_TRUE(printer && paper);
        // Has to come before the papers are read, since the dialog opens on the default printer,
        // "first", and the list wanted is that of "raw".
        printer->setCurrentIndex(printer->findText(QStringLiteral("raw")));
        for (int i = 0; i < paper->count(); ++i)
            offered.append(paper->itemData(i).toString());
        shown = paper->currentData().toString();
        paper->setCurrentIndex(paper->findData(QStringLiteral("A5")));
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The tests run in the C locale, whose paper is A4.
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.front(), QStringLiteral("A4"));
    EXPECT_EQ(shown, QStringLiteral("A4"));
    // Every size that Qt knows but "Custom", each once.
    EXPECT_EQ(offered.size(), int(QPageSize::LastPageSize));
    // Qt numbers its sizes from 0 to LastPageSize, one more than LastPageSize in all, so leaving
    // out "Custom" gives the count checked above. This check is needed beside it, as a size listed
    // twice could make up for one that is missing.
    EXPECT_EQ(offered.removeDuplicates(), 0);
    for (const char* key : {"Letter", "Legal", "A3", "A5", "B5", "Executive"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(key))) << key;

    // The paper chosen for it is the printer's.
    QPageSize::PageSizeId previewed = QPageSize::Custom;
    // The preview is opened by a separate command after Print Setup has closed, so the A5 found on
    // its printer must have been kept by the application and not by the dialog.
    WithDialogs([&] { Command(ID_FILE_PRINT_PREVIEW); }, [&](QWidget* modal) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->printer()->printerName(), QStringLiteral("raw"));
        previewed = preview->printer()->pageLayout().pageSize().id();
        preview->reject();
    });
    EXPECT_EQ(previewed, QPageSize::A5);
}

// Each case: the paper and the size of the landscape page that goes to the spooler, in points.
TEST_F(SpoolerPrintTest, EveryPrintOfTheRunUsesThePrinterPaperAndOrientationOfPrintSetup)
{
    StartDocApp();
    const QString path = File(QStringLiteral("turned.wrl"));
    ASSERT_NE(m_app->OpenDocumentFile(path.toUtf8().constData()), nullptr);
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(RenderViewOf(frame));
    ChoosePrintSetup(QStringLiteral("second"), QStringLiteral("A5"));

    QPageLayout previewed;
    int previewPages = 0;
    WithDialogs([&] { Command(ID_FILE_PRINT_PREVIEW); }, [&](QWidget* modal) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        ASSERT_NE(preview, nullptr);
        previewed = preview->printer()->pageLayout();
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        // Has the preview paint its pages now, so that the page count read next is that of a
        // finished preview.
        widget->updatePreview();
        previewPages = widget->pageCount();
        preview->reject();
    });
    EXPECT_EQ(previewed.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(previewed.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(previewPages, 1);

    // Print as the menu, Ctrl+P and the toolbar ask for it, through the print dialog, and as the
    // desktop asks, without one.
    QWidget* printButton = MainFrame()->m_wndToolBar.ToolBar()->widgetForAction(
        MainFrame()->m_wndToolBar.ButtonAction(ID_FILE_PRINT));
    ASSERT_NE(printButton, nullptr);
    // One way to start a print, with the number of modal dialogs that it must bring up: 1 for the
    // print dialog, 2 when the preview comes before it, 0 for the desktop's request.
    struct Way {
        const char* what;
        std::function<void()> print;
        int dialogs = 1;
        bool byKey = false;
    };
    const Way ways[] = {
        {"the menu", [&] { Command(ID_FILE_PRINT); }},
        {"print preview's Print", [&] { Command(ID_FILE_PRINT_PREVIEW); }, 2},
        {"Ctrl+P", [&] { RenderViewOf(frame)->SetFocus(); ASSERT_TRUE(XKeyboard::Press("p", true, false)); }, 1, true},
        {"the toolbar", [&] { Mouse::Click(printButton, printButton->rect().center()); }},
        {"the desktop",
         [&] { EXPECT_EQ(SendRequest(QStringLiteral("[print(\"%1\")]").arg(path)), std::optional<bool>(true)); }, 0},
    };
    size_t printed = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Weston gives the keyboard back to the main window after a dialog at a time of its own.
        if (way.byKey && ComposedScreen::IsWayland())
            continue;
        // Counted after the skip, so that the total checked at the end holds also where Ctrl+P is
        // left out.
        ++printed;
        MainFrame()->m_hWnd->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainFrame()->m_hWnd));
        const size_t jobsBefore = s_cups->Jobs().size();
        QString offered;
        const int dialogs = WithDialogs(
            [&] {
                way.print();
                // A key press or a request can return before its print has happened. Waiting here,
                // inside the action, keeps the callback answering the dialogs that still come up,
                // and the job counts as arrived once the list is longer than before.
                WaitUntil([&] { return s_cups->Jobs().size() > jobsBefore; });
            },
            [&](QWidget* modal) {
                // With the preview the callback is entered twice: triggering Print opens the print
                // dialog, which is answered by the second call while the first is still inside
                // trigger().
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
                    QAction* print = ActionOf(preview, QStringLiteral("Print"));
                    ASSERT_NE(print, nullptr);
                    print->trigger(); // the print dialog, then the print, then the preview closes
                    return;
                }
                auto* dialog = qobject_cast<QPrintDialog*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                offered = dialog->printer()->printerName();
                dialog->accept();
            });
        EXPECT_EQ(dialogs, way.dialogs);
        // Without a dialog nothing sets the offered printer, so there is nothing to compare for
        // the desktop's request.
        if (way.dialogs > 0) {
            EXPECT_EQ(offered, QStringLiteral("second"));
        }
        const std::vector<PrivateCups::Job> jobs = NewJobs();
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().queue, QStringLiteral("second"));
        EXPECT_EQ(jobs.back().media, QStringLiteral("A5"));
        // A5, 420 x 595 points, turned.
        const PdfInfo sent = InfoOf(jobs.back().document);
        EXPECT_EQ(sent.pages, 1);
        // The page is 210 mm wide and 148 mm high, which is 595.3 by 419.5 points; the tolerance
        // of 1 takes up the rounding.
        EXPECT_NEAR(sent.width, 595, 1);
        EXPECT_NEAR(sent.height, 420, 1);
    }
    // Catches what the checks of the last job cannot: a way that sent nothing would leave the job
    // of the way before it as the last, and one that printed twice would look right.
    EXPECT_EQ(NewJobs().size(), printed);
    EXPECT_EQ(InfoOf(LastPrinted(QStringLiteral("second"))).pages, 1);
}

// Each case: whether the page properties of the print dialog choose US Letter and are confirmed
// with OK, or are cancelled, and the page that goes to the spooler, in points.
TEST_F(SpoolerPrintTest, ThePrintDialogsPagePropertiesShowThePaperOfPrintSetupAndPrintWhatIsChosenThere)
{
    StartDocApp();
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(RenderViewOf(frame));
    ChoosePrintSetup(QStringLiteral("second"), QStringLiteral("A5"));
    struct Case {
        bool chooseLetter;
        const char* media;
        double width;
        double height;
    };
    // US Letter is 612 by 792 points upright, so 792 by 612 shows that the new paper kept the
    // landscape orientation of Print Setup. The case with Letter comes first on purpose of the
    // second one's check: the dialog must then open on A5 again, not on the Letter of the print
    // before.
    for (const Case& c : {Case{true, "Letter", 792, 612}, Case{false, "A5", 595, 420}}) {
        SCOPED_TRACE(c.media);
        const size_t jobsBefore = s_cups->Jobs().size();
        // A value that the check below does not accept, so the test fails also if the page
        // properties never open.
        QPageSize::PageSizeId shown = QPageSize::Custom;
        WithDialogs(
            [&] {
                Command(ID_FILE_PRINT);
                WaitUntil([&] { return s_cups->Jobs().size() > jobsBefore; });
            },
            [&](QWidget* modal) {
                // Runs for two dialogs, one inside the other: the click opens the page properties,
                // which the part after this branch answers, and only then is the print dialog
                // accepted.
                if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                    auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
                    ASSERT_NE(properties, nullptr);
                    properties->click(); // returns once the page properties have closed
                    dialog->accept();
                    return;
                }
                auto* paper = modal->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                ASSERT_NE(paper, nullptr) << modal->metaObject()->className();
                // This box holds QPageSize values as its data, unlike the one in Print Setup,
                // whose data are key strings such as "A5".
                shown = qvariant_cast<QPageSize>(paper->currentData()).id();
                if (!c.chooseLetter) {
                    // Cancels only the page properties. The print dialog below them is still
                    // accepted, so this case prints as well, on the paper that was set before.
                    static_cast<QDialog*>(modal)->reject();
                    return;
                }
                for (int i = 0; i < paper->count(); ++i)
                    if (qvariant_cast<QPageSize>(paper->itemData(i)).id() == QPageSize::Letter)
                        paper->setCurrentIndex(i);
                static_cast<QDialog*>(modal)->accept();
            });
        EXPECT_EQ(shown, QPageSize::A5);
        const std::vector<PrivateCups::Job> jobs = NewJobs();
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().media, QString::fromLatin1(c.media));
        const PdfInfo sent = InfoOf(jobs.back().document);
        EXPECT_NEAR(sent.width, c.width, 1);
        EXPECT_NEAR(sent.height, c.height, 1);
    }
}

TEST_F(SpoolerPrintTest, PrintPreviewsPageSetupOpensOnThePaperOfPrintSetupAndKeepsIt)
{
    StartDocApp();
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(RenderViewOf(frame));
    ChoosePrintSetup(QStringLiteral("second"), QStringLiteral("A5"));
    QPageSize::PageSizeId shown = QPageSize::Custom;
    QPageLayout kept;
    WithDialogs([&] { Command(ID_FILE_PRINT_PREVIEW); }, [&](QWidget* modal) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            QAction* pageSetup = ActionOf(preview, QStringLiteral("Page setup"));
            ASSERT_NE(pageSetup, nullptr);
            pageSetup->trigger(); // returns once the page setup has closed
            // Read after the page setup has been accepted and before the preview closes, so it is
            // the layout that the page setup wrote back to the preview's printer.
            kept = preview->printer()->pageLayout();
            preview->reject();
            return;
        }
        auto* paper = modal->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        ASSERT_NE(paper, nullptr) << modal->metaObject()->className();
        shown = qvariant_cast<QPageSize>(paper->currentData()).id();
        // Accepted without a change, so a layout that differs afterwards would have been altered
        // by merely opening and confirming the dialog.
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_EQ(shown, QPageSize::A5);
    EXPECT_EQ(kept.pageSize().id(), QPageSize::A5);
    // Checked apart from the size, because a page setup could keep A5 and still turn the page
    // upright.
    EXPECT_EQ(kept.orientation(), QPageLayout::Landscape);
}

TEST_F(SpoolerPrintTest, ThePrintDialogPrintsOnTheQueueChosenThere)
{
    StartDocApp();
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(RenderViewOf(frame));
    QString offered;
    WithDialogs([&] { Command(ID_FILE_PRINT); }, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->printer()->printerName();
        // Accepted as it opened, so the job must go to the printer that the dialog offered, which
        // is the default queue as no Print Setup came before.
        dialog->accept();
    });
    EXPECT_EQ(offered, QStringLiteral("first"));
    const std::vector<PrivateCups::Job> jobs = NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, QStringLiteral("first"));
    // The job takes its name from the document's title, which here is that of the document
    // StartDocApp leaves active.
    EXPECT_EQ(jobs[0].name, ActiveDocument()->GetTitle());
}

TEST_F(SpoolerPrintTest, AStoppedQueueIsReportedInAMessageWhileTheWindowIsUp)
{
    StartDocApp();
    const QString path = File(QStringLiteral("stopped.wrl"));
    ASSERT_NE(m_app->OpenDocumentFile(path.toUtf8().constData()), nullptr);
    // Counted with the document already open, so that its closing brings the number below this one
    // and ends the wait.
    const size_t documents = Documents().size();
    // The queue stays stopped until the end of this test; the fixture's SetUp resumes it for the
    // next.
    s_cups->Tool(QStringLiteral("cupsdisable"), {QStringLiteral("first")});
    const std::vector<MessageSeen> messages = MessagesOf([&] {
        EXPECT_EQ(SendRequest(QStringLiteral("[print(\"%1\")]").arg(path)), std::optional<bool>(true));
        // The request closes the document once the print has ended, its message too.
        EXPECT_TRUE(WaitUntil([&] { return Documents().size() < documents; }));
    });
    ASSERT_EQ(messages.size(), 1u);
    // The same sentence as a print run writes to its error output, but without the program's name
    // in front, since it stands in a message box.
    EXPECT_EQ(messages[0].text, QStringLiteral("Nothing could be printed on first: the printer is stopped."));
    EXPECT_TRUE(NewJobs().empty());
}
