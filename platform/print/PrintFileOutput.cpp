/*
 * Redirects a printer into a hidden temporary file and renames that over the target once the PDF
 * is whole. The constructor resolves the target and repoints the printer; Commit, called after
 * printing, checks the document, sets its permissions and moves it. A problem found in the
 * constructor leaves the printer's file name alone, and Commit returns it again.
 */
#include "PrintFileOutput.h"

#include "FrameworkStrings.h"
#include "Resources.h"

#include <QFileInfo>
#include <QPrinter>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Permissions of a new file as the user's mask makes them.
QFileDevice::Permissions NewFilePermissions()
{
    // The mask can be read only by setting it, so the second call puts it back. A mask of 022
    // gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther},
    };
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}

// Whether the file holds a whole PDF document: a write that failed part-way leaves no end marker.
bool IsCompletePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    // Sixteen bytes leave room for line ends after the marker, which trimmed() takes off.
    file.seek(file.size() - 16);
    return file.read(16).trimmed().endsWith("%%EOF");
}

} // namespace

PrintFileOutput::PrintFileOutput(QPrinter& printer) : m_printer(printer)
{
    const QFileInfo requested(printer.outputFileName());
    // A link is printed into what it points to, and stays a link.
    m_target = requested.exists() ? requested.canonicalFilePath() : requested.absoluteFilePath();
    const QFileInfo target(m_target);
    if (target.exists() && !target.isFile()) {
        m_problem = AfxLoadString(AFX_IDS_OUTPUT_NOT_REGULAR);
        return;
    }
    // Beside the target, because rename cannot cross file systems.
    m_temporary.setFileTemplate(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                QStringLiteral(".XXXXXX"));
    if (!m_temporary.open()) {
        m_problem = AfxLoadString(AFX_IDS_OUTPUT_NOT_WRITABLE).arg(m_temporary.errorString());
        return;
    }
    m_printer.setOutputFileName(m_temporary.fileName());
}

std::optional<QString> PrintFileOutput::Commit()
{
    if (m_problem)
        return m_problem;
    if (!IsCompletePdf(m_temporary.fileName()))
        return AfxLoadString(AFX_IDS_OUTPUT_INCOMPLETE);
    const QFileInfo target(m_target);
    // QTemporaryFile creates its file for the owner alone, so the final permissions are set before
    // the rename.
    m_temporary.setPermissions(target.exists() ? target.permissions() : NewFilePermissions());
    // Unlike QFile::rename, this replaces an existing target.
    if (std::rename(QFile::encodeName(m_temporary.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return AfxLoadString(AFX_IDS_OUTPUT_NOT_WRITABLE).arg(QString::fromLocal8Bit(std::strerror(errno)));
    // The earlier returns leave removal on, so a failed print's temporary file goes with this
    // object.
    m_temporary.setAutoRemove(false);
    return std::nullopt;
}
