#include "DesktopEntryTemplate.h"

#include <QStringList>
#include <algorithm>

namespace {

// Desktop entry strings: a backslash is written twice.
QString EscapeValue(QString value)
{
    return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// One argument of an Exec line, quoted when it holds anything but plain characters.
QString ExecArgument(const QString& argument)
{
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

QByteArray DesktopEntryTemplate::EntryFor(const QString& program, const QString& mimeType) const
{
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
            line = exec + EscapeValue(ExecArgument(program)) + (arguments < 0 ? QString() : line.mid(arguments));
        } else if (line.startsWith(types)) {
            line = types + mimeType + QLatin1Char(';');
        }
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}
