#pragma once

#include <QString>

// The glob patterns of the user's MIME database (mime/globs2 in each data folder).
class MimeGlobs {
public:
    // The type that the database gives a name with this extension (".wrl"); empty when none.
    // The heaviest pattern wins, the user's database first among equals.
    static QString TypeForExtension(const QString& extension);
};
