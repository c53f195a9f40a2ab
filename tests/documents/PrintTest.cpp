#include "support/DocFixture.h"

#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/docview/MDIChildWnd.h"
#include "view/RenderView.h"

#include <QFile>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <zlib.h>

namespace {

// The page descriptions of a PDF file, its compressed streams inflated: what each page draws.
QByteArray PdfContent(const QByteArray& pdf)
{
    QByteArray content;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        QByteArray inflated(1 << 20, '\0');
        uLongf size = uLongf(inflated.size());
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(pdf.constData() + start), uLong(end - start)) == Z_OK)
            content += inflated.left(qsizetype(size));
        else
            content += pdf.mid(start, end - start);
        at = end;
    }
    return content;
}

// Whether a page description paints anything: a fill, a stroke, text or an image.
bool DrawsSomething(const QByteArray& content)
{
    static const QRegularExpression painting(QStringLiteral("(^|\\s)(f\\*?|F|S|s|B\\*?|b\\*?|Tj|TJ|Do|sh)(\\s|$)"));
    return painting.match(QString::fromLatin1(content)).hasMatch();
}

} // namespace

TEST_F(DocFixture, APrintToRunPrintsOneBlankPageIntoAPdfFileAndEnds)
{
    const QString path = File(QStringLiteral("model.wrl"), QByteArray("x"));
    const QString pdf = Folder() + QStringLiteral("/out.pdf");
    EXPECT_EQ(RunProgram({QStringLiteral("-pt"), path, QStringLiteral("PDF"), QStringLiteral("driver"), pdf}), 0);
    ASSERT_EQ(PdfPageCount(pdf), 1);
    EXPECT_FALSE(DrawsSomething(PdfContent(Read(pdf))));

    // The same check sees a page that has something on it.
    const QString drawn = Folder() + QStringLiteral("/drawn.pdf");
    {
        QPdfWriter writer(drawn);
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 500, 500), Qt::black);
    }
    EXPECT_TRUE(DrawsSomething(PdfContent(Read(drawn))));
}

TEST_F(DocFixture, APrintRunWithoutAPrinterEndsWithAFailure)
{
    const QString path = File(QStringLiteral("model.wrl"));
    QByteArray errors;
    // No print server: no default printer, whatever the machine has.
    qputenv("CUPS_SERVER", QFile::encodeName(m_scratch.path() + QStringLiteral("/no-cups")));
    const int code = RunProgram({QStringLiteral("-p"), path}, 20000, &errors);
    qunsetenv("CUPS_SERVER");
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(errors.contains("nothing could be printed")) << errors.toStdString();
}

TEST_F(DocFixture, ADirectPrintIsBroughtToTheViewThatPrints)
{
    StartDocApp();
    const QString path = File(QStringLiteral("open.wrl"));
    ASSERT_NE(m_app->OpenDocumentFile(path.toUtf8().constData()), nullptr);
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(nullptr); // as a pane that does not print would be
    const QString pdf = Folder() + QStringLiteral("/routed.pdf");
    EXPECT_EQ(SendRequest(QStringLiteral("[printto(\"%1\",\"PDF\",\"\",\"%2\")]").arg(path, pdf)),
              std::optional<bool>(true));
    Pump(100);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(Documents().size(), 1u); // the document printed is closed afterwards
}

TEST_F(DocFixture, PrintShowsThePrintDialogAndPreviewShowsTheBlankPage)
{
    StartDocApp();
    CMDIChildWnd* frame = ActiveDocumentWindow();
    frame->SetActiveView(RenderViewOf(frame));

    QString seen;
    WithDialogs([&] { Command(ID_FILE_PRINT); }, [&](QWidget* modal) {
        seen = modal->metaObject()->className();
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(seen, QStringLiteral("QPrintDialog"));

    int pages = -1;
    WithDialogs([&] { Command(ID_FILE_PRINT_PREVIEW); }, [&](QWidget* modal) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        ASSERT_NE(preview, nullptr);
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        widget->updatePreview();
        pages = widget->pageCount();
        preview->reject();
    });
    EXPECT_EQ(pages, 1);

    seen.clear();
    WithDialogs([&] { Command(ID_FILE_PRINT_SETUP); }, [&](QWidget* modal) {
        seen = modal->metaObject()->className();
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(seen, QStringLiteral("QPageSetupDialog"));
}
