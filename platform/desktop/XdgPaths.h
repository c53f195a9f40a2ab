#pragma once

#include <QString>
#include <QStringList>

// Where a freedesktop desktop keeps its data and its settings, the user's and the system's, as
// the XDG variables name them (with their documented fallbacks).
class XdgPaths {
public:
    static QString DataHome();
    static QString ConfigHome();
    // The data folders in the order of precedence: the user's first.
    static QStringList DataFolders();
    // The configuration folders in the order of precedence: the user's first.
    static QStringList ConfigFolders();
    // The mimeapps.list files in the order in which a desktop looks for a default application.
    static QStringList MimeAppsFiles();
};
