#pragma once

#include <QByteArray>
#include <QString>

// The default applications of MIME types, as the [Default Applications] sections of the
// mimeapps.list files give them. An edit changes the bytes of the type's one line and no
// others, beyond the section header and the final line end that adding a default may need and
// removing it takes back: other lines keep their spacing, their line ends and any bytes that are
// not UTF-8.
class MimeAppsDefaults {
public:
    // What an addition brought beyond the id in the type's line, so that removing the id can
    // take exactly that away again.
    struct Addition {
        bool line = false;    // the type's line
        bool section = false; // the [Default Applications] header
        QByteArray lineEnd;   // given to a last line that had none
    };

    // The desktop file id of the first default listed for the type that is an installed
    // application; empty when none.
    static QString DefaultApplication(const QString& mimeType);
    // TRUE when a [Removed Associations] section of the search path takes the type from the id.
    static bool IsAssociationRemoved(const QString& mimeType, const QString& id);
    // TRUE when a data folder holds the application's desktop entry.
    static bool IsInstalledApplication(const QString& desktopFileId);

    // mimeapps.list text with the id put first among the type's defaults, in the last
    // [Default Applications] section, which is added at the end when there is none.
    static QByteArray AddDefault(const QByteArray& text, const QString& mimeType, const QString& id, Addition* addition);
    // mimeapps.list text with the id taken out of the type's defaults, and what the addition
    // brought besides as far as nothing else has come into it since.
    static QByteArray RemoveDefault(const QByteArray& text, const QString& mimeType, const QString& id,
                                    const Addition& addition);
};
