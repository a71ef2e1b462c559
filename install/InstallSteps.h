#pragma once
// The installation started by the form's OK button: the target directory, the six files (and the
// grid module and help viewer where the set has them) and the Program Manager group.
#include "InstallForm.h"

#include <QString>
#include <QStringList>

inline const char kCouldNotCreateTarget[] = "Could not create target directory";
inline const char kInstallSucceeded[] =
    "Pixval successfully installed.  See file \"pixval.wri\" for help getting started";
inline const char kInstallFailed[] = "Pixval installation failed!  See file \"readme.txt\" for details";

// The files copied, in copying order.
const QStringList &InstallFileList();
// Copied seventh when the installation set holds it, skipped silently when it does not.
inline const char kGridModuleFile[] = "grid.vbx";
// Copied after the grid module when the set holds it, skipped silently when it does not.
inline const char kHelpViewerFile[] = "winhelp";

// dir and name with a backslash between them unless dir already ends in one.
QString JoinPath(const QString &dir, const QString &name);

// Makes sure every directory of m_destPath exists, creating the missing ones; on a failed creation
// the directories made in this run are removed again. Leaves the target's drive and directory
// current.
bool CreateTargetDirectory(InstallForm &form);
// One directory name in the 8.3 form, without blank, "&", "*", ":" or "+".
bool IsValidPathComponent(const QString &component);
// CopyInstallFiles, then, only if it succeeded, CreateProgramGroup.
bool RunInstallation(InstallForm &form);
// The six files and the grid module and help viewer where the set has them, unless source and
// target are one directory.
bool CopyInstallFiles(InstallForm &form);
bool SourceIsTarget(InstallForm &form);
// One file in 1000-byte blocks into a new file that replaces the target only when it is whole;
// false when it cannot be opened, created, read or written (the old target then stays as it
// was), and when the target is the source itself (by device and inode, however spelled).
bool CopyOneFile(InstallForm &form, const QString &fileName);

enum class InstallOutcome { TargetNotCreated, Installed, Failed };

// What OK does after saving the form's fields: refuses an empty destination and one a Program
// Manager command could not carry, makes both paths full, creates the target directory and runs
// the installation. The caller shows the message of the outcome.
InstallOutcome InstallFromForm(InstallForm &form);
