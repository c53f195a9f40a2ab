/*
 * Looks up default applications in the mimeapps.list files and edits the text of such a file
 * without touching the disk. Lookups go through the files and data folders in the order XdgPaths
 * gives them. Edits work on byte offsets: LinesOf cuts the text into lines, DefaultSection picks
 * the section and the type's line, and bytes are inserted or removed there. AddDefault records in
 * an Addition what it had to create, and RemoveDefault needs that same record to undo it.
 */
#include "MimeAppsDefaults.h"

#include "RegistrationFiles.h"
#include "XdgPaths.h"

#include <QFileInfo>
#include <QList>
#include <vector>

namespace {

constexpr const char* kDefaultSection = "[Default Applications]";
constexpr const char* kRemovedSection = "[Removed Associations]";

// A line of the text: its bytes from start to end, then its line end up to next.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

std::vector<Line> LinesOf(const QByteArray& text)
{
    std::vector<Line> lines;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype feed = text.indexOf('\n', start);
        // The text "a\r\nb" gives {0, 1, 3} and {3, 4, 4}: the line end lies between end and next,
        // and a last line without one has both equal. A final line feed starts no further, empty
        // line.
        Line line{start, feed < 0 ? text.size() : feed, feed < 0 ? text.size() : feed + 1};
        if (line.end > line.start && text[line.end - 1] == '\r')
            --line.end;
        lines.push_back(line);
        start = line.next;
    }
    return lines;
}

QByteArray Bytes(const QByteArray& text, const Line& line)
{
    return text.mid(line.start, line.end - line.start);
}

bool IsHeader(const QByteArray& text, const Line& line)
{
    return Bytes(text, line).trimmed().startsWith('[');
}

// The key of an entry line; empty for anything else.
QByteArray KeyOf(const QByteArray& text, const Line& line)
{
    const QByteArray bytes = Bytes(text, line);
    const qsizetype equals = bytes.indexOf('=');
    return equals < 0 ? QByteArray() : bytes.left(equals).trimmed();
}

// Where the value of an entry line starts: after the '=' and the blanks that follow it.
qsizetype ValueStart(const QByteArray& text, const Line& line)
{
    // The line must hold an '=', or the search would run on into later lines; callers choose the
    // line by its key, which ensures it.
    qsizetype at = text.indexOf('=', line.start) + 1;
    while (at < line.end && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

QList<QByteArray> IdsOf(const QByteArray& text, const Line& line)
{
    QList<QByteArray> ids;
    const qsizetype valueStart = ValueStart(text, line);
    for (const QByteArray& id : text.mid(valueStart, line.end - valueStart).split(';'))
        if (!id.trimmed().isEmpty())
            ids.append(id.trimmed());
    return ids;
}

// The ids of the type's line in the sections with this header, the first such line counting.
QList<QByteArray> IdsIn(const QByteArray& text, const char* header, const QByteArray& mimeType)
{
    bool inSection = false;
    for (const Line& line : LinesOf(text)) {
        if (IsHeader(text, line))
            inSection = Bytes(text, line).trimmed() == header;
        else if (inSection && KeyOf(text, line) == mimeType)
            return IdsOf(text, line);
    }
    return {};
}

// The lines of the last [Default Applications] section: its header (-1 when there is none) up
// to the next section or the end, and its last line for the type (-1 when none).
struct Section {
    qsizetype header = -1;
    qsizetype end = -1;
    qsizetype typeLine = -1;
};

Section DefaultSection(const QByteArray& text, const std::vector<Line>& lines, const QByteArray& mimeType)
{
    Section section;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i)
        if (Bytes(text, lines[i]).trimmed() == kDefaultSection)
            section.header = i;
    if (section.header < 0)
        return section;
    section.end = section.header + 1;
    for (; section.end < qsizetype(lines.size()) && !IsHeader(text, lines[section.end]); ++section.end)
        if (KeyOf(text, lines[section.end]) == mimeType)
            section.typeLine = section.end;
    return section;
}

// The line end the file uses: that of its first line, a line feed when it has none.
QByteArray LineEndOf(const QByteArray& text)
{
    const qsizetype feed = text.indexOf('\n');
    // A line feed at position 0 has no byte before it to look at, hence the test for more than 0.
    return feed > 0 && text[feed - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

} // namespace

QString MimeAppsDefaults::DefaultApplication(const QString& mimeType)
{
    // An id whose application is not installed is passed over, and the search goes on with the
    // next id and then the next file.
    for (const QString& file : XdgPaths::MimeAppsFiles())
        for (const QByteArray& id : IdsIn(RegistrationFiles::Read(file).bytes, kDefaultSection, mimeType.toUtf8()))
            if (IsInstalledApplication(QString::fromUtf8(id)))
                return QString::fromUtf8(id);
    return {};
}

bool MimeAppsDefaults::IsAssociationRemoved(const QString& mimeType, const QString& id)
{
    for (const QString& file : XdgPaths::MimeAppsFiles())
        if (IdsIn(RegistrationFiles::Read(file).bytes, kRemovedSection, mimeType.toUtf8()).contains(id.toUtf8()))
            return true;
    return false;
}

bool MimeAppsDefaults::IsInstalledApplication(const QString& desktopFileId)
{
    for (const QString& folder : XdgPaths::DataFolders())
        if (QFileInfo(folder + QStringLiteral("/applications/") + desktopFileId).isFile())
            return true;
    return false;
}

QByteArray MimeAppsDefaults::AddDefault(const QByteArray& text, const QString& mimeType, const QString& id, Addition* addition)
{
    *addition = {};
    const std::vector<Line> lines = LinesOf(text);
    const Section section = DefaultSection(text, lines, mimeType.toUtf8());
    const QByteArray lineEnd = LineEndOf(text);
    const QByteArray entry = mimeType.toUtf8() + '=' + id.toUtf8() + ';';
    QByteArray edited = text;
    // With y.desktop added, "a/b=x.desktop;" becomes "a/b=y.desktop;x.desktop;". The addition
    // stays empty, so a removal takes out the id alone. An id already in the line is not looked
    // for.
    if (section.typeLine >= 0)
        return edited.insert(ValueStart(text, lines[section.typeLine]), id.toUtf8() + ';');
    addition->line = true;
    if (section.header >= 0) {
        const Line& header = lines[section.header];
        // The new line goes right below the header and copies the header's own line end, which may
        // differ from that of the first line.
        if (header.next > header.end)
            return edited.insert(header.next, entry + text.mid(header.end, header.next - header.end));
        // The header is the last line and has no line end, so it is given one, which is recorded
        // for removal. The entry then ends the text without one, as the header did.
        addition->lineEnd = lineEnd;
        return edited + lineEnd + entry;
    }
    // A header must start on its own line, so an unfinished last line is closed first. Empty text
    // needs nothing.
    if (!text.isEmpty() && !text.endsWith('\n')) {
        addition->lineEnd = lineEnd;
        edited += lineEnd;
    }
    addition->section = true;
    return edited + kDefaultSection + lineEnd + entry + lineEnd;
}

QByteArray MimeAppsDefaults::RemoveDefault(const QByteArray& text, const QString& mimeType, const QString& id,
                                           const Addition& addition)
{
    const QByteArray type = mimeType.toUtf8();
    const std::vector<Line> textLines = LinesOf(text);
    const Section section = DefaultSection(text, textLines, type);
    if (section.typeLine < 0)
        return text;
    // The id and the ';' after it, from its first byte: the blanks before it stay.
    const Line typeLine = textLines[section.typeLine];
    qsizetype idStart = -1;
    qsizetype idEnd = -1;
    for (qsizetype start = ValueStart(text, typeLine); start <= typeLine.end && idStart < 0;) {
        qsizetype separator = text.indexOf(';', start);
        // The search covers the whole text, so a semicolon found in a later line is cut back to
        // this line's end; the last id may have none.
        if (separator < 0 || separator > typeLine.end)
            separator = typeLine.end;
        qsizetype first = start;
        while (first < separator && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        if (text.mid(first, separator - first).trimmed() == id.toUtf8()) {
            idStart = first;
            idEnd = separator < typeLine.end ? separator + 1 : separator;
        }
        start = separator + 1;
    }
    if (idStart < 0)
        return text;
    QByteArray edited = text;
    edited.remove(idStart, idEnd - idStart);
    // How much of the text follows what was taken out.
    qsizetype tail = edited.size() - idStart;
    std::vector<Line> lines = LinesOf(edited);
    // Taking out an id removes no line, so the line numbers found in the old text still hold here.
    const Line line = lines[section.typeLine];
    const qsizetype valueStart = ValueStart(edited, line);
    // The line goes only if AddDefault created it and no other id has been put into it since.
    if (addition.line && edited.mid(valueStart, line.end - valueStart).trimmed().isEmpty()) {
        tail = edited.size() - line.next;
        edited.remove(line.start, line.next - line.start);
        lines = LinesOf(edited);
        bool empty = true;
        // The section's end was counted before the type's line was removed, hence one less. Any
        // line that is not blank, even a comment, keeps the header.
        for (qsizetype i = section.header + 1; i < section.end - 1; ++i)
            empty = empty && Bytes(edited, lines[i]).trimmed().isEmpty();
        if (addition.section && empty) {
            const Line& header = lines[section.header];
            edited.remove(header.start, header.next - header.start);
        }
    }
    // The added line end goes only when nothing followed the removed part. Thus "X", grown to
    // "X\n[Default Applications]\na/b=y.desktop;\n", comes back as "X". The tail is counted from
    // the end of the text, so removing the header above does not change it.
    if (!addition.lineEnd.isEmpty() && tail == 0 && edited.endsWith(addition.lineEnd))
        edited.chop(addition.lineEnd.size());
    return edited;
}
