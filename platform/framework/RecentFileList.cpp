/*
 * Maintains a list of paths without duplicates, newest first, and carries it between a profile
 * section and a menu. The index of a path fixes everything else about it: index 0 is numbered 1 in
 * its profile key and menu text, and its command id is the first id plus the index. ReadList fills
 * the list, Add and Remove change it, and neither the profile nor the menu follows until WriteList
 * or UpdateMenu is called.
 */
#include "framework/RecentFileList.h"

#include "framework/CmdTarget.h"
#include "framework/Profile.h"
#include "framework/StringTable.h"

#include <QAction>
#include <QDir>
#include <QMenu>

// The limit of 16 matches the range of command ids that UpdateMenu treats as its own; raise both
// together. A size of 0 turns the list off.
CRecentFileList::CRecentFileList(UINT firstId, const QString &section, const QString &entryFormat, int size)
    : m_firstId(firstId), m_section(section), m_entryFormat(entryFormat), m_size(std::clamp(size, 0, 16))
{
}

void CRecentFileList::Add(const QString &path)
{
    if (path.isEmpty() || m_size == 0)
        return;
    // Removing before prepending moves a known path up: with size 3, adding b to a, b, c gives b,
    // a, c, and adding d then gives d, b, a. Paths are compared exactly, including case.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_size)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_paths.size())
        m_paths.removeAt(index);
}

void CRecentFileList::ReadList(const CProfileFile &profile)
{
    m_paths.clear();
    const std::string section = m_section.toStdString();
    for (int i = 0; i < m_size; ++i) {
        const std::string key = m_entryFormat.arg(i + 1).toStdString();
        const QString path = QString::fromStdString(profile.GetString(section, key));
        // Gaps and repeats are closed up, so entries 1 and 3 without a 2 become indexes 0 and 1.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths << path;
    }
}

void CRecentFileList::WriteList(CProfileFile &profile) const
{
    const std::string section = m_section.toStdString();
    // Without this, a list that has become shorter would leave old entries behind its end. Any
    // other key in the section goes too.
    profile.RemoveSection(section);
    profile.AddSection(section);
    for (int i = 0; i < m_paths.size(); ++i)
        profile.Set(section, m_entryFormat.arg(i + 1).toStdString(), m_paths[i].toStdString());
}

QString AbbreviatePath(const QString &path, int maxLength, const QString &currentDir)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    // Both sides are cleaned so that a trailing slash makes no difference.
    if (slash >= 0 && !currentDir.isEmpty() && QDir::cleanPath(path.left(slash + 1)) == QDir::cleanPath(currentDir))
        return name;
    if (path.size() <= maxLength || slash < 0)
        return path;
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    QStringList dirs = path.mid(root.size(), slash - root.size()).split(QLatin1Char('/'));
    // Drops one leading directory per round until the text fits. "/data/work/docs/a.txt" with a
    // limit of 18 first gives "/.../work/docs/a.txt" (20), then "/.../docs/a.txt" (15), which is
    // returned.
    while (!dirs.isEmpty()) {
        dirs.removeFirst();
        QStringList parts{root + QStringLiteral("...")};
        parts << dirs << name;
        const QString shown = parts.join(QLatin1Char('/'));
        if (shown.size() <= maxLength)
            return shown;
    }
    return name;
}

QString CRecentFileList::GetMenuText(int index, const QString &currentDir) const
{
    // As many characters of the path as a menu item shows comfortably.
    constexpr int kMaxShown = 30;
    QString path = AbbreviatePath(m_paths.value(index), kMaxShown, currentDir);
    // A single '&' would mark a shortcut letter. Doubling comes after shortening, so the limit
    // counts the characters shown.
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}

QString CRecentFileList::GetMenuText(int index) const { return GetMenuText(index, QDir::currentPath()); }

void CRecentFileList::UpdateMenu(CCmdUI *cmdUI) const
{
    if (!cmdUI)
        return;
    cmdUI->m_bEnableChanged = true; // the list decides, whatever it shows
    QMenu *menu = cmdUI->m_pMenu;
    QAction *placeholder = cmdUI->m_pAction;
    if (!menu || !placeholder) {
        cmdUI->Enable(!m_paths.isEmpty());
        return;
    }
    // The placeholder stays as entry 1; entries 2.. follow it as their own actions.
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        const UINT id = a->property("commandId").toUInt();
        // Matches entries 2 to 16 left by an earlier call; without removing them, each update
        // would add them again.
        if (a != placeholder && id > m_firstId && id < m_firstId + 16) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    if (m_paths.isEmpty()) {
        placeholder->setText(AfxLoadString(AFX_IDS_RECENT_FILE));
        placeholder->setEnabled(false);
        cmdUI->m_bEnabled = false;
        return;
    }
    placeholder->setText(GetMenuText(0));
    placeholder->setEnabled(true);
    cmdUI->m_bEnabled = true;
    // Looked up only now, because the removals above may have shifted positions.
    const int at = int(menu->actions().indexOf(placeholder));
    QAction *before = menu->actions().value(at + 1, nullptr);
    for (int i = 1; i < m_paths.size(); ++i) {
        auto *action = new QAction(GetMenuText(i), menu);
        const UINT id = m_firstId + UINT(i);
        action->setProperty("commandId", id);
        QObject::connect(action, &QAction::triggered, action, [id] { AfxDispatchCommand(id); });
        // Inserting each action before the same neighbour keeps them in list order; a null
        // neighbour appends at the end.
        menu->insertAction(before, action);
    }
}
