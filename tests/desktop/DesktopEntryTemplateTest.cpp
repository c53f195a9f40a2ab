#include "support/DocFixture.h"
#include "support/RunTool.h"
#include "support/ServiceMenuCheck.h"

#include "platform/core/Resources.h"
#include "platform/desktop/DesktopEntryTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The lines of an entry that start with a key, as they are written.
QStringList LinesWith(const QString& entry, const QString& key)
{
    QStringList lines;
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(key))
            lines.append(line);
    return lines;
}

struct QuotingCase {
    const char* name;
    const char* program;
    const char* execArgument; // as written in the file
    const char* tryExec;
};

// A path is quoted as one Exec argument when it holds more than plain characters; inside the
// quotes " ` $ \ take a backslash, % is doubled, and the desktop entry string then doubles
// every backslash.
const QuotingCase kQuotingCases[] = {
    {"plain path", "/usr/bin/dravik", "/usr/bin/dravik", "/usr/bin/dravik"},
    {"spaces", "/opt/My Apps/dravik", "\"/opt/My Apps/dravik\"", "/opt/My Apps/dravik"},
    {"double quote", "/opt/a\"b/dravik", "\"/opt/a\\\\\"b/dravik\"", "/opt/a\"b/dravik"},
    {"dollar", "/opt/$HOME/dravik", "\"/opt/\\\\$HOME/dravik\"", "/opt/$HOME/dravik"},
    {"backquote", "/opt/`id`/dravik", "\"/opt/\\\\`id\\\\`/dravik\"", "/opt/`id`/dravik"},
    {"backslash", "/opt/a\\b/dravik", "\"/opt/a\\\\\\\\b/dravik\"", "/opt/a\\\\b/dravik"},
    {"percent", "/opt/100%/dravik", "\"/opt/100%%/dravik\"", "/opt/100%/dravik"},
    {"non-ASCII", "/opt/\xc3\xa9\xe6\xa8\xa1\xe5\x9e\x8b/dravik", "\"/opt/\xc3\xa9\xe6\xa8\xa1\xe5\x9e\x8b/dravik\"",
     "/opt/\xc3\xa9\xe6\xa8\xa1\xe5\x9e\x8b/dravik"},
    // The controls that desktop entry strings can carry, as escapes: never a line of their own.
    {"tab", "/opt/a\tb/dravik", "\"/opt/a\\tb/dravik\"", "/opt/a\\tb/dravik"},
    {"carriage return", "/opt/a\rb/dravik", "\"/opt/a\\rb/dravik\"", "/opt/a\\rb/dravik"},
    {"line feed before a key", "/opt/a\nInjected=1\n[Desktop Action X]\nExec=x/dravik",
     "\"/opt/a\\nInjected=1\\n[Desktop Action X]\\nExec=x/dravik\"", "/opt/a\\nInjected=1\\n[Desktop Action X]\\nExec=x/dravik"},
};

// The program's desktop files that registration makes into this copy's, with the command that
// each starts the program with.
struct TemplateCase {
    const char* name;
    const char* DesktopFilesResource::*file;
    const char* arguments;
    bool serviceMenu;
};

const TemplateCase kTemplates[] = {
    {"desktop entry", &DesktopFilesResource::entry, " -dde %f", false},
    {"service menu", &DesktopFilesResource::serviceMenu, " -dde %f print", true},
};

// What the validator finds wrong with the file of a template.
QString Problems(const TemplateCase& templateCase, const QString& file)
{
    if (templateCase.serviceMenu)
        return ServiceMenuProblems(file);
    int code = -1;
    const QString output = RunTool(QStringLiteral("desktop-file-validate"), {file}, &code, 10000);
    return code == 0 ? output : QStringLiteral("exit %1: ").arg(code) + output;
}

} // namespace

class ProgramEntry : public DocFixture {
protected:
    // A desktop file of the program as installed, the template of the one registered per user;
    // empty when the program has none.
    static QByteArray Installed(const TemplateCase& templateCase = kTemplates[0])
    {
        const DesktopFilesResource* files = AfxFindDesktopFiles(QStringLiteral("Model.Document"));
        return files ? Read(QString::fromUtf8(files->*templateCase.file)) : QByteArray();
    }
};

TEST_F(ProgramEntry, TheInstalledFilesAreTheTemplatesOfTheRegisteredOnes)
{
    for (const TemplateCase& t : kTemplates) {
        SCOPED_TRACE(t.name);
        const QByteArray installed = Installed(t);
        ASSERT_FALSE(installed.isEmpty());
        EXPECT_EQ(DesktopEntryTemplate(installed).EntryFor(QStringLiteral("dravik"), QStringLiteral("model/vrml")),
                  std::optional<QByteArray>(installed));
        EXPECT_EQ(Problems(t, File(QStringLiteral("installed.desktop"), installed)), QString());
    }
}

// Launchers offer an entry's actions without a file, so the entry has none: printing is the
// file manager's, for a file of the type.
TEST_F(ProgramEntry, OnlyTheFileManagersMenuOffersPrinting)
{
    const QString entry = QString::fromUtf8(Installed(kTemplates[0]));
    EXPECT_EQ(LinesWith(entry, QStringLiteral("Actions=")), QStringList());
    EXPECT_FALSE(entry.contains(QStringLiteral("[Desktop Action"))) << entry.toStdString();
    const QString menu = QString::fromUtf8(Installed(kTemplates[1]));
    EXPECT_EQ(LinesWith(menu, QStringLiteral("Type=")), QStringList{QStringLiteral("Type=Service")});
    EXPECT_EQ(LinesWith(menu, QStringLiteral("X-KDE-ServiceTypes=")), QStringList{QStringLiteral("X-KDE-ServiceTypes=KonqPopupMenu/Plugin")});
    EXPECT_EQ(LinesWith(menu, QStringLiteral("MimeType=")), QStringList{QStringLiteral("MimeType=model/vrml;")});
    EXPECT_EQ(LinesWith(menu, QStringLiteral("Actions=")), QStringList{QStringLiteral("Actions=Print;")});
    EXPECT_TRUE(menu.contains(QStringLiteral("\n[Desktop Action Print]\nName=Print\n"))) << menu.toStdString();
}

TEST_F(ProgramEntry, EveryCommandStartsTheProgramByItsQuotedPath)
{
    for (const TemplateCase& t : kTemplates) {
        const DesktopEntryTemplate fileTemplate(Installed(t));
        for (const QuotingCase& c : kQuotingCases) {
            SCOPED_TRACE(std::string(t.name) + ", " + c.name);
            const QString entry = QString::fromUtf8(fileTemplate.EntryFor(QString::fromUtf8(c.program), QStringLiteral("model/vrml")).value_or(QByteArray()));
            const QString exec = QStringLiteral("Exec=") + QString::fromUtf8(c.execArgument) + QString::fromLatin1(t.arguments);
            EXPECT_EQ(LinesWith(entry, QStringLiteral("Exec=")), QStringList{exec});
            EXPECT_EQ(LinesWith(entry, QStringLiteral("TryExec=")), QStringList{QStringLiteral("TryExec=") + QString::fromUtf8(c.tryExec)});
            EXPECT_EQ(entry.count(QLatin1Char('\n')), QString::fromUtf8(Installed(t)).count(QLatin1Char('\n'))) << entry.toStdString();
            EXPECT_EQ(Problems(t, File(QStringLiteral("quoting.desktop"), entry.toUtf8())), QString());
        }
    }
}

TEST_F(ProgramEntry, APathWithOtherControlCharactersGivesNoEntry)
{
    const DesktopEntryTemplate entryTemplate(Installed());
    for (const char* program : {"/opt/a\x01" "b/dravik", "/opt/\x1b[31m/dravik", "/opt/a\x7f" "b/dravik", "/opt/a\xc2\x85" "b/dravik"}) {
        SCOPED_TRACE(program);
        EXPECT_EQ(entryTemplate.EntryFor(QString::fromUtf8(program), QStringLiteral("model/vrml")), std::nullopt);
    }
}

// GLib's launcher runs the program of the entry with the document, as a desktop does on a
// double click. (It looks the program up before it expands the field codes, so a path with
// a % in it does not launch from GLib desktops: none here.)
TEST_F(ProgramEntry, ADesktopStartsTheProgramAtAnAwkwardPath)
{
    const QString folder = Folder() + QStringLiteral("/My \"Apps\" $HOME `id` back\\slash \u00e9\u6a21\u578b\ttab\nline");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/dravik");
    const QString arguments = File(QStringLiteral("arguments"), std::nullopt);
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + QFile::encodeName(arguments) + "'\n");
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString entry = File(QStringLiteral("Model.Document.desktop"),
                               DesktopEntryTemplate(Installed()).EntryFor(program, QStringLiteral("model/vrml")).value_or(QByteArray()));
    const QString document = File(QStringLiteral("scene.wrl"), QByteArray("#VRML V2.0 utf8\n"));

    int code = -1;
    const QString output = RunTool(QStringLiteral("gio"), {QStringLiteral("launch"), entry, document}, &code, 10000);
    EXPECT_EQ(code, 0) << output.toStdString();
    // The launcher does not wait for the program, which ends as soon as it has written.
    WaitUntil([&] { return !Read(arguments).isEmpty(); });
    EXPECT_EQ(QString::fromUtf8(Read(arguments)), program + QStringLiteral("\n-dde\n") + document + QLatin1Char('\n'));
}
