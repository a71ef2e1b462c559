/*
 * Finds the help file and the viewer program on disk. Both searches go from the most specific
 * place to the more general and stop at the first hit; neither opens nor starts what it finds.
 */
#include "help/HelpFileLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace help {

QString LocateHelpFile(const QString &helpFile, const QString &programDir)
{
    const QFileInfo given(helpFile);
    const QDir dir = given.isAbsolute() ? given.absoluteDir() : QDir(programDir);
    const QString wanted = given.fileName();
    const QString exact = dir.absoluteFilePath(wanted);
    if (QFileInfo(exact).isFile())
        return exact;
    // Reached only when the exact name is not there, so the directory is listed once for a name
    // that differs in case. If several do, the first in the listing wins.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(name);
    }
    return exact;
}

QString LocateViewer(const QString &programDir)
{
    const QFileInfo beside(QDir(programDir).absoluteFilePath(QStringLiteral("winhelp")));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("winhelp"));
    if (!onPath.isEmpty())
        return onPath;
    // Where make install puts it, for an installed program started with a PATH that lacks it.
    const QFileInfo installed(QStringLiteral(PIXVAL_HELP_BINDIR "/winhelp"));
    return installed.isFile() && installed.isExecutable() ? installed.absoluteFilePath() : QString();
}

} // namespace help
