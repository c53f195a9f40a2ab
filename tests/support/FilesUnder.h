#pragma once

#include <QString>
#include <QStringList>

// The files under a folder, hidden ones too, relative to it and sorted.
QStringList FilesUnder(const QString& folder);
