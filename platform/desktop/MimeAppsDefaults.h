#pragma once

#include <QByteArray>
#include <QString>

// The default applications of MIME types, as the [Default Applications] sections of the
// mimeapps.list files give them.
class MimeAppsDefaults {
public:
    // The desktop file id of the first default listed for the type that is an installed
    // application; empty when none.
    static QString DefaultApplication(const QString& mimeType);

    // mimeapps.list text with the id put first among the type's defaults, in the last
    // [Default Applications] section, which is added when there is none.
    static QByteArray AddDefault(const QByteArray& text, const QString& mimeType, const QString& id);
    // mimeapps.list text with the id taken out of the type's defaults; a line left with no id
    // goes, and so does a section left with no line. An empty result is a file with nothing left.
    static QByteArray RemoveDefault(const QByteArray& text, const QString& mimeType, const QString& id);
};
