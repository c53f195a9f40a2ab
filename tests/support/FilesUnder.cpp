/*
 * Walks the folder recursively and sorts the relative paths, because the iterator itself promises
 * no order.
 */
#include "FilesUnder.h"

#include <QDir>
#include <QDirIterator>

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}
