#pragma once

#include <QString>

namespace help {

// The help file as found on disk: a bare name is looked for in `programDir`, a path in its own
// directory; the file name is matched without regard to case. When nothing matches, the path
// that was looked for is returned so that the viewer can name it in its report.
QString LocateHelpFile(const QString &helpFile, const QString &programDir);

// The viewer program: beside the calling program first, then on PATH, then in the installed
// programs' directory. Empty when none has it.
QString LocateViewer(const QString &programDir);

} // namespace help
