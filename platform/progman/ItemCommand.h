#pragma once

#include "dos/DosDrives.h"

#include <string>
#include <string_view>
#include <vector>

namespace progman {

// What an item's DOS command line becomes on this desktop.
struct ItemCommand {
    enum class Kind { Program, Help, Document };
    bool ok = false;
    std::string error;
    Kind kind = Kind::Program;
    std::vector<std::string> argv; // what the Exec line runs
    std::string workDir;           // host directory, or empty
    std::string defaultName;       // the caption when the client gives none
};

struct Translation {
    const dos::DriveMap &drives;
    std::string viewerProgram; // the winhelp viewer to run for "winhelp.exe FILE"
    std::string openProgram = "xdg-open";
};

// "c:\pixval\pixval.exe" runs the translated program; "winhelp.exe c:\pixval\pixval.hlp" the
// viewer on the translated file; a document ("c:\pixval\readme.txt") opens with xdg-open; a bare
// Windows program with a document argument ("write.exe c:\x.wri") opens the document. Paths are
// translated through the drive map; `defDir` (a DOS directory, may be empty) resolves names
// without a drive. Nothing is run or looked up beyond the names of existing files. A program
// whose name holds '=' is refused: the Exec line cannot hold it.
ItemCommand TranslateItemCommand(std::string_view cmdLine, std::string_view defDir, const Translation &how);

// A DOS path (full, drive-relative or, with `defDir`, relative) as a host path; "." and ".."
// resolved within the drive. Empty when the drive is not mapped or the path cannot be made full.
std::string DosToHost(std::string_view path, std::string_view defDir, const dos::DriveMap &drives);

} // namespace progman
