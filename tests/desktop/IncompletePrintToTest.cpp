/*
 * Checks that a print-to request lacking its printer, driver or port is refused with one message
 * on each of three ways in: a request over the socket, a -dde run with and without a serving
 * program, and a -pt run. Each case of the table goes through all three tests. The exit code or
 * answer shows the refusal, and the absence of a PDF at the port's path shows that nothing was
 * printed.
 */
#include "support/DocFixture.h"
#include "support/StderrCapture.h"

#include <QFileInfo>

namespace {

const QByteArray kRefusal("was not printed: Print To needs a printer, a driver and a port.");

QString Quote(QString text)
{
    // An empty text becomes "", so a missing name still holds its place among the four arguments
    // of a request.
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A print to that lacks one of its three names: an empty one, or on the command line none at all.
struct IncompleteCase {
    const char* label;
    const char* printer;
    const char* driver;
    // Only a flag, because the port is a path in the test's folder and known only when the test
    // runs.
    bool port;
};

void PrintTo(const IncompleteCase& incompleteCase, std::ostream* out)
{
    *out << incompleteCase.label;
}

} // namespace

class IncompletePrintTo : public DocFixture, public ::testing::WithParamInterface<IncompleteCase> {
protected:
    QString Document() const { return File(QStringLiteral("model.wrl"), QByteArray("x")); }
    QString Pdf() const { return Folder() + QStringLiteral("/printed.pdf"); }
    // The names that follow the file on the command line.
    QStringList Names() const
    {
        // With a port, an empty name stays as an empty argument and keeps the others in place:
        // NoPrinter gives "", "driver" and the PDF's path. Without a port the empty ones are
        // dropped: NoPort gives two names, NothingAfterTheFile none.
        QStringList names{QString::fromLatin1(GetParam().printer), QString::fromLatin1(GetParam().driver)};
        if (GetParam().port)
            names.append(Pdf());
        else
            names.removeAll(QString());
        return names;
    }
};

TEST_P(IncompletePrintTo, IsRefusedOverTheSocketWithAMessage)
{
    StartDocApp();
    const QString port = GetParam().port ? Pdf() : QString();
    // Started before the request is sent, so that the message falls within the capture.
    StderrCapture capture(File(QStringLiteral("stderr"), std::nullopt));
    const std::optional<bool> answer = SendRequest(QStringLiteral("[printto(%1,%2,%3,%4)]")
                                                       .arg(Quote(Document()), Quote(QString::fromLatin1(GetParam().printer)),
                                                            Quote(QString::fromLatin1(GetParam().driver)), Quote(port)));
    const std::string errors = capture.Stop();
    // An empty optional differs from false, so it fails here too.
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_NE(errors.find(kRefusal.toStdString()), std::string::npos) << errors;
    // Requests are carried out in turn: once the next one has printed, the refused one did nothing.
    const QString next = Folder() + QStringLiteral("/next.pdf");
    EXPECT_EQ(SendRequest(QStringLiteral("[printto(%1,\"PDF\",\"driver\",%2)]").arg(Quote(Document()), Quote(next))),
              std::optional<bool>(true));
    EXPECT_TRUE(WaitUntil([&] { return PdfPageCount(next) == 1; }));
    EXPECT_FALSE(QFileInfo::exists(Pdf()));
}

TEST_P(IncompletePrintTo, EndsADesktopRequestRunWithAMessage)
{
    // Served by the run itself, then handed to a program that serves: refused before either.
    for (const bool served : {false, true}) {
        SCOPED_TRACE(served ? "another program serves" : "nobody serves");
        if (served)
            StartDocApp();
        QByteArray errors;
        EXPECT_EQ(RunProgram(QStringList{QStringLiteral("-dde"), Document(), QStringLiteral("printto")} + Names(), 20000, &errors), 1);
        // The message names the document in the file system's encoding, as stderr carries bytes.
        EXPECT_TRUE(errors.contains(QFile::encodeName(Document()) + ' ' + kRefusal)) << errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Pdf()));
    }
}

TEST_P(IncompletePrintTo, EndsAPrintToRunWithAMessage)
{
    QByteArray errors;
    // Here the names follow the file directly, with no verb between them.
    EXPECT_EQ(RunProgram(QStringList{QStringLiteral("-pt"), Document()} + Names(), 20000, &errors), 1);
    EXPECT_TRUE(errors.contains(kRefusal)) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Pdf()));
}

// The labels become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, IncompletePrintTo,
                         ::testing::Values(IncompleteCase{"NoPrinter", "", "driver", true},
                                           IncompleteCase{"NoDriver", "PDF", "", true},
                                           IncompleteCase{"NoPort", "PDF", "driver", false},
                                           IncompleteCase{"NothingAfterTheFile", "", "", false}),
                         [](const auto& info) { return std::string(info.param.label); });
