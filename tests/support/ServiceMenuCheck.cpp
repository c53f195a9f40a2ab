/*
 * Runs desktop-file-validate on one file and returns the lines it printed, less the complaints
 * about three keys in a file of type Service.
 */
#include "support/ServiceMenuCheck.h"

#include "support/RunTool.h"

#include <QStringList>

QString ServiceMenuProblems(const QString& path)
{
    int code = -1;
    const QString output = RunTool(QStringLiteral("desktop-file-validate"), {path}, &code);
    // Only a negative code counts as failure here: the validator also exits with a non-zero code
    // when it finds errors, and those are sorted below.
    if (code < 0)
        return QStringLiteral("desktop-file-validate did not run");
    QStringList problems;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool servicesKey = false;
        // The end of the line is compared because the file's path stands before it. The same
        // complaint about another key, such as "Exec", matches none of the three and is kept.
        for (const char* key : {"MimeType", "TryExec", "Actions"})
            servicesKey = servicesKey ||
                          line.endsWith(QStringLiteral("error: key \"%1\" is present in group \"Desktop Entry\", but the type is "
                                                       "\"Service\" while this key is only valid for type \"Application\"")
                                            .arg(QLatin1String(key)));
        if (!servicesKey)
            problems.append(line);
    }
    return problems.join(QLatin1Char('\n'));
}
