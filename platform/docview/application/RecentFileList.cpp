/*
 * Keeps recently used paths in memory, newest first, and moves them to and from numbered profile
 * entries. ReadList fills the list, Add and Remove change it, and the changes reach the profile
 * when WriteList runs. The labels follow the same order, so a position in the list also decides
 * the number in the menu.
 */
#include "RecentFileList.h"

#include "AbsolutePath.h"
#include "ProfileStore.h"

#include <QDir>
#include <QFileInfo>

CRecentFileList::CRecentFileList(UINT nStart, const QString& section, const QString& entryFormat, int nSize)
    : m_nStart(nStart), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nSize(nSize)
{
}

void CRecentFileList::Add(const QString& pathName)
{
    const QString path = AfxAbsolutePath(pathName);
    // Comparison is by exact text, which is why the path is made absolute first.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_nSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_paths.size())
        m_paths.removeAt(nIndex);
}

QString CRecentFileList::GetDisplayName(int nIndex, const QString& currentDir, int nMaxLength) const
{
    const QFileInfo file(m_paths[nIndex]);
    if (QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(currentDir))
        return file.fileName();
    return AfxAbbreviatePath(file.absoluteFilePath(), nMaxLength);
}

QStringList CRecentFileList::MenuLabels(const QString& currentDir, int nMaxLength) const
{
    QStringList labels;
    for (int i = 0; i < Count(); ++i) {
        QString name = GetDisplayName(i, currentDir, nMaxLength);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The tenth entry gets 10 % 10 = 0, and an eleventh would get 1 again. The name is
        // inserted last, so a percent sign in it is not taken for a marker.
        labels.append(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(name));
    }
    return labels;
}

QString CRecentFileList::EntryName(int nIndex) const
{
    QString name = m_strEntryFormat;
    return name.replace(QStringLiteral("%d"), QString::number(nIndex + 1));
}

void CRecentFileList::ReadList(const ProfileStore& profile)
{
    m_paths.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = profile.ReadString(m_strSectionName, EntryName(i), QString());
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
}

void CRecentFileList::WriteList(ProfileStore& profile) const
{
    // Slots past the end are written empty, so that entries of a formerly longer list do not
    // return.
    for (int i = 0; i < m_nSize; ++i)
        profile.WriteString(m_strSectionName, EntryName(i), i < Count() ? m_paths[i] : QString());
}

QString AfxAbbreviatePath(const QString& path, int nMaxLength)
{
    if (path.size() <= nMaxLength)
        return path;
    const QString fileName = QFileInfo(path).fileName();
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const QString ellipsis = root + QStringLiteral("...");
    QStringList parts = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Leave out leading folders until the rest fits behind the ellipsis.
    while (parts.size() > 1) {
        // With "/home/u/models/a/b.wrl" and a limit of 12, dropping home, u and models gives
        // "/.../a/b.wrl", exactly 12 characters. With a limit of 9 nothing fits, and the bare file
        // name is returned whatever its length.
        parts.removeFirst();
        const QString shortened = ellipsis + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        if (shortened.size() <= nMaxLength)
            return shortened;
    }
    return fileName;
}
