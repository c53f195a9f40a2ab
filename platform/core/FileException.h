#pragma once

#include "AfxTypes.h"

#include <QString>

// Why a file could not be opened, created or written, with the message shown for it.
class CFileException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(Cause cause, const QString& fileName) : m_cause(cause), m_strFileName(fileName) {}

    static Cause CauseFromErrno(int error);
    // The cause of a failure to open or create fileName: a file that is missing because a folder
    // on its way is missing has a bad path.
    static Cause CauseFromErrno(int error, const QString& fileName);
    // The message for the cause, naming the file.
    QString Message() const;
    void ReportError(UINT nType = MB_OK | MB_ICONEXCLAMATION) const;

    Cause m_cause;
    QString m_strFileName;
};
