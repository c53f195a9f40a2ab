#pragma once

#include <QString>

// A file's name made absolute against the current folder, cleaned of "." and ".." parts; an
// empty name stays empty. Unlike QFileInfo and QDir, a name that starts with ":" is an ordinary
// relative name here, not one of Qt's resources: every name that a user or the desktop gives
// goes through this before it is opened, stored or compared.
QString AfxAbsolutePath(const QString& name);
