/*
 * Maps errno values onto a smaller set of causes, then uses the cause's number to pick a message
 * that names the file.
 */
#include "FileException.h"

#include "ApplicationContext.h"
#include "FrameworkStrings.h"
#include "Resources.h"

#include <QFileInfo>
#include <cerrno>

CFileException::Cause CFileException::CauseFromErrno(int error)
{
    switch (error) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EIO:
        return hardIO;
    case ESPIPE:
        return badSeek;
    case EMLINK:
        return directoryFull;
    default:
        return genericException;
    }
}

CFileException::Cause CFileException::CauseFromErrno(int error, const QString& fileName)
{
    // ENOENT does not tell a missing file from a missing folder, so the folder is looked up: for
    // /a/b.txt the cause is badPath without /a and fileNotFound with it.
    if (error == ENOENT && !QFileInfo(QFileInfo(fileName).absolutePath()).isDir())
        return badPath;
    return CauseFromErrno(error);
}

QString CFileException::Message() const
{
    // diskFull is 13, so its text is 61720 + 13 = 61733; reordering the causes would pair them
    // with the wrong texts.
    return AfxFormatString1(AFX_IDP_FILE_NONE + UINT(m_cause), m_strFileName);
}

void CFileException::ReportError(UINT nType) const
{
    AfxMessageBox(Message(), nType);
}
