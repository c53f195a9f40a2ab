/*
 * Works on the path's text, so symbolic links stay unresolved and the file need not exist.
 */
#include "AbsolutePath.h"

#include <QDir>

QString AfxAbsolutePath(const QString& name)
{
    if (name.isEmpty())
        return name;
    return QDir::cleanPath(name.startsWith(QLatin1Char('/')) ? name : QDir::currentPath() + QLatin1Char('/') + name);
}
