#pragma once

#include "AfxTypes.h"

#include <QString>
#include <QStringList>

class ProfileStore;

// The most recently used files, newest first, kept in a profile section as numbered entries.
class CRecentFileList {
public:
    // Entries are named by entryFormat ("File%d") numbered from 1; at most nSize are kept.
    CRecentFileList(UINT nStart, const QString& section, const QString& entryFormat, int nSize);

    int Count() const { return int(m_paths.size()); }
    const QString& operator[](int nIndex) const { return m_paths[nIndex]; }

    // Puts a file first, taking it out from further down; the oldest beyond the size drops off.
    void Add(const QString& pathName);
    void Remove(int nIndex);

    // The name shown in the menu: the title alone for a file in currentDir, else the path,
    // shortened to nMaxLength characters by leaving out folders after the root ("/.../a/b.wrl").
    QString GetDisplayName(int nIndex, const QString& currentDir, int nMaxLength) const;
    // The menu labels "&1 name" to "&9 name" and "&0 name" for the tenth, "&" in names doubled.
    QStringList MenuLabels(const QString& currentDir, int nMaxLength) const;

    void ReadList(const ProfileStore& profile);
    void WriteList(ProfileStore& profile) const;

    const UINT m_nStart;

private:
    QString EntryName(int nIndex) const;

    QString m_strSectionName;
    QString m_strEntryFormat;
    int m_nSize;
    QStringList m_paths;
};

// A path cut to at most nMaxLength characters: the root, "...", then as many trailing
// components as fit; the file name alone when not even one folder fits.
QString AfxAbbreviatePath(const QString& path, int nMaxLength);
