/*
 * Scans the globs2 file of each data folder for lines whose pattern is '*' plus the extension and
 * keeps the type with the highest weight; a missing or refused file reads as empty and adds
 * nothing.
 */
#include "MimeGlobs.h"

#include "RegistrationFiles.h"
#include "XdgPaths.h"

#include <QStringList>
#include <algorithm>

namespace {

// A type and a subtype of the characters that MIME allows; anything else is no type.
bool IsMimeType(const QString& text)
{
    // Text such as "a/b/c" gives three parts and "a/" an empty second one, so both fail below.
    const QStringList parts = text.split(QLatin1Char('/'));
    static const QString allowed = QStringLiteral("!#$&^_.+-");
    const auto isToken = [](const QString& part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
            return (c.isLetterOrNumber() && c.unicode() < 128) || allowed.contains(c);
        });
    };
    return parts.size() == 2 && isToken(parts[0]) && isToken(parts[1]);
}

} // namespace

QString MimeGlobs::TypeForExtension(const QString& extension)
{
    const QString pattern = QLatin1Char('*') + extension;
    QString best;
    int bestWeight = -1;
    // globs2 lines: weight:type:pattern[:flags], where the flag "cs" makes the pattern case-sensitive.
    for (const QString& folder : XdgPaths::DataFolders())
        for (const QByteArray& rawLine : RegistrationFiles::Read(folder + QStringLiteral("/mime/globs2")).bytes.split('\n')) {
            const QStringList fields = QString::fromUtf8(rawLine).split(QLatin1Char(':'));
            if (fields.size() < 3 || fields[0].startsWith(QLatin1Char('#')))
                continue;
            const bool caseSensitive = fields.size() > 3 && fields[3].contains(QStringLiteral("cs"));
            if (fields[2].compare(pattern, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0
                || !IsMimeType(fields[1]))
                continue;
            const int weight = fields[0].toInt();
            // Strictly greater, so at equal weights the earlier folder stands: 50 after 50 changes
            // nothing. The start of -1 lets a weight of 0 win, which is also what toInt gives for
            // text that is no number.
            if (weight > bestWeight) {
                best = fields[1];
                bestWeight = weight;
            }
        }
    return best;
}
