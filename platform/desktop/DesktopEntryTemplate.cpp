/*
 * Rewrites a desktop entry line by line so that it starts one given program and names one MIME
 * type. EntryFor first refuses values that an entry cannot hold, then replaces the lines that
 * begin with one of three keys, in whatever section they stand, and joins all lines again. The
 * path in an Exec line is encoded twice, first as a command argument and then as a string value.
 */
#include "DesktopEntryTemplate.h"

#include <QStringList>
#include <algorithm>

namespace {

// A desktop entry string: backslash, line feed, tab and carriage return as escapes.
QString EscapeValue(const QString& value)
{
    QString escaped;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Strings may hold no control characters besides those that have an escape.
bool CanBeWritten(const QString& value)
{
    return std::none_of(value.begin(), value.end(), [](QChar c) {
        return c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\t') && c != QLatin1Char('\r');
    });
}

// One argument of an Exec line, quoted when it holds anything but plain characters.
QString ExecArgument(const QString& argument)
{
    // A percent sign is doubled because Exec lines use it to start field codes such as %f.
    QString quoted = argument;
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString plain = QStringLiteral("/._+-");
    const auto isPlain = [](QChar c) { return (c.isLetterOrNumber() && c.unicode() < 128) || plain.contains(c); };
    const bool needsQuotes = !std::all_of(argument.begin(), argument.end(), isPlain);
    if (!needsQuotes)
        return quoted;
    QString escaped;
    for (QChar c : quoted) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

DesktopEntryTemplate::DesktopEntryTemplate(QByteArray text) : m_text(std::move(text))
{
}

std::optional<QByteArray> DesktopEntryTemplate::EntryFor(const QString& program, const QString& mimeType) const
{
    if (!CanBeWritten(program) || !CanBeWritten(mimeType))
        return std::nullopt;
    const QString tryExec = QStringLiteral("TryExec=");
    const QString exec = QStringLiteral("Exec=");
    const QString types = QStringLiteral("MimeType=");
    QStringList lines = QString::fromUtf8(m_text).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.startsWith(tryExec)) {
            line = tryExec + EscapeValue(program);
        } else if (line.startsWith(exec)) {
            // The template's program word ends at the first space; its arguments follow.
            const qsizetype arguments = line.indexOf(QLatin1Char(' '));
            // Quoting has to come before escaping: /opt/a$b first becomes "/opt/a\$b", quotes
            // included, and then "/opt/a\\$b", which a reader undoes in the opposite order. The
            // kept tail starts with its space, so program and arguments stay apart.
            line = exec + EscapeValue(ExecArgument(program)) + (arguments < 0 ? QString() : line.mid(arguments));
        } else if (line.startsWith(types)) {
            // The value is a list whose items each end in a semicolon.
            line = types + EscapeValue(mimeType) + QLatin1Char(';');
        }
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}
