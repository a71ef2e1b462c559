#pragma once

// The recently used file list: newest first, at most `size` entries, an added path already in
// the list moves to the top. Read from and written to a profile section ("File1" ... keys).

#include "framework/Afx.h"

#include <QString>
#include <QStringList>

class CProfileFile;
class CCmdUI;

// A path as a menu shows it: the name alone for a file of `currentDir`, else the whole path when
// it has at most `maxLength` characters, else the root, "..." in place of as many leading
// directories as needed, and the rest; the name alone when even that is too long.
QString AbbreviatePath(const QString &path, int maxLength, const QString &currentDir);

class CRecentFileList {
public:
    CRecentFileList(UINT firstId, const QString &section, const QString &entryFormat, int size);

    void Add(const QString &path);
    void Remove(int index);
    int GetSize() const { return m_size; }
    int GetCount() const { return int(m_paths.size()); }
    QString operator[](int index) const { return m_paths.value(index); }
    const QStringList &Paths() const { return m_paths; }

    void ReadList(const CProfileFile &profile);
    void WriteList(CProfileFile &profile) const;

    // The menu text of entry `index`: "&1 " and the path as AbbreviatePath shows it in
    // `currentDir`, '&' doubled.
    QString GetMenuText(int index, const QString &currentDir) const;
    QString GetMenuText(int index) const;
    // Replaces the placeholder item (and the entries after it) of the probed menu with the
    // entries; an empty list shows "Recent File" greyed.
    void UpdateMenu(CCmdUI *cmdUI) const;

    UINT FirstId() const { return m_firstId; }

private:
    UINT m_firstId;
    QString m_section;
    QString m_entryFormat;
    int m_size;
    QStringList m_paths;
};
