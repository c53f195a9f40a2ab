#pragma once

#include <QByteArray>
#include <QString>

// A shared-mime-info package: the XML that defines MIME types for the user's MIME database.
class MimePackage {
public:
    // The first type that the package defines; empty when it defines none.
    static QString DefinedType(const QByteArray& package);
};
