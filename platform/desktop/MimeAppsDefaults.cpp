#include "MimeAppsDefaults.h"

#include "RegistrationFiles.h"
#include "XdgPaths.h"

#include <QFileInfo>
#include <QStringList>

namespace {

constexpr const char* kDefaultSection = "[Default Applications]";

// The desktop file ids listed for a type in the [Default Applications] section of a file.
QStringList DefaultsIn(const QString& path, const QString& mimeType)
{
    bool inSection = false;
    for (const QByteArray& rawLine : RegistrationFiles::Read(path).split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1String(kDefaultSection);
            continue;
        }
        if (inSection && line.section(QLatin1Char('='), 0, 0).trimmed() == mimeType)
            return line.section(QLatin1Char('='), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

bool IsInstalledApplication(const QString& desktopFileId)
{
    for (const QString& folder : XdgPaths::DataFolders())
        if (QFileInfo::exists(folder + QStringLiteral("/applications/") + desktopFileId))
            return true;
    return false;
}

// The text's lines; a final line feed ends the last line rather than starting another.
QStringList LinesOf(const QByteArray& text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray TextOf(const QStringList& lines)
{
    return lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// The lines of the last [Default Applications] section: its header (-1 when there is none) up
// to the next section or the end.
struct Section {
    qsizetype header = -1;
    qsizetype end = -1;
};

Section DefaultSection(const QStringList& lines)
{
    Section section;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == QLatin1String(kDefaultSection))
            section.header = i;
    if (section.header < 0)
        return section;
    section.end = section.header + 1;
    while (section.end < lines.size() && !lines[section.end].trimmed().startsWith(QLatin1Char('[')))
        ++section.end;
    return section;
}

// The section's last line for the type; -1 when there is none.
qsizetype TypeLine(const QStringList& lines, const Section& section, const QString& mimeType)
{
    qsizetype typeLine = -1;
    for (qsizetype i = section.header + 1; i < section.end; ++i)
        if (lines[i].section(QLatin1Char('='), 0, 0).trimmed() == mimeType)
            typeLine = i;
    return typeLine;
}

} // namespace

QString MimeAppsDefaults::DefaultApplication(const QString& mimeType)
{
    for (const QString& file : XdgPaths::MimeAppsFiles())
        for (const QString& id : DefaultsIn(file, mimeType))
            if (IsInstalledApplication(id.trimmed()))
                return id.trimmed();
    return {};
}

QByteArray MimeAppsDefaults::AddDefault(const QByteArray& text, const QString& mimeType, const QString& id)
{
    QStringList lines = LinesOf(text);
    const Section section = DefaultSection(lines);
    const QString first = mimeType + QLatin1Char('=') + id + QLatin1Char(';');
    if (section.header < 0) {
        lines << QString::fromLatin1(kDefaultSection) << first;
    } else if (const qsizetype typeLine = TypeLine(lines, section, mimeType); typeLine < 0) {
        lines.insert(section.header + 1, first);
    } else {
        lines[typeLine] = first + lines[typeLine].section(QLatin1Char('='), 1);
    }
    return TextOf(lines);
}

QByteArray MimeAppsDefaults::RemoveDefault(const QByteArray& text, const QString& mimeType, const QString& id)
{
    QStringList lines = LinesOf(text);
    Section section = DefaultSection(lines);
    if (section.header < 0)
        return text;
    const qsizetype typeLine = TypeLine(lines, section, mimeType);
    if (typeLine < 0)
        return TextOf(lines);
    QStringList ids = lines[typeLine].section(QLatin1Char('='), 1).split(QLatin1Char(';'));
    ids.removeAll(id);
    ids.removeAll(QString());
    if (ids.isEmpty()) {
        lines.removeAt(typeLine);
        --section.end;
    } else {
        lines[typeLine] = mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    bool sectionEmpty = true;
    for (qsizetype i = section.header + 1; i < section.end; ++i)
        sectionEmpty = sectionEmpty && lines[i].trimmed().isEmpty();
    if (sectionEmpty)
        lines.remove(section.header, section.end - section.header);
    return TextOf(lines);
}
