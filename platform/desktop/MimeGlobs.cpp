#include "MimeGlobs.h"

#include "RegistrationFiles.h"
#include "XdgPaths.h"

#include <QRegularExpression>
#include <QStringList>

QString MimeGlobs::TypeForExtension(const QString& extension)
{
    const QString pattern = QLatin1Char('*') + extension;
    // A type and a subtype of the characters that MIME allows; anything else is no type.
    static const QRegularExpression validType(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"));
    QString best;
    int bestWeight = -1;
    // globs2 lines: weight:type:pattern[:flags], where the flag "cs" makes the pattern case-sensitive.
    for (const QString& folder : XdgPaths::DataFolders())
        for (const QByteArray& rawLine : RegistrationFiles::Read(folder + QStringLiteral("/mime/globs2")).bytes.split('\n')) {
            const QStringList fields = QString::fromUtf8(rawLine).split(QLatin1Char(':'));
            if (fields.size() < 3 || fields[0].startsWith(QLatin1Char('#')) || !validType.match(fields[1]).hasMatch())
                continue;
            const bool caseSensitive = fields.size() > 3 && fields[3].contains(QStringLiteral("cs"));
            if (fields[2].compare(pattern, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
                continue;
            const int weight = fields[0].toInt();
            if (weight > bestWeight) {
                best = fields[1];
                bestWeight = weight;
            }
        }
    return best;
}
