#pragma once
// The C run time's drives and directories with DOS semantics over the drive map: a current drive
// and a current directory per drive, paths with drive letters and backslashes, names found
// without regard to case. The process's own working directory is never changed.
#include "dos/DosDrives.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

constexpr std::size_t kMaxPath = 260; // buffer size of a full path, terminating NUL included

class DosRuntime {
public:
    // Starts on the drive and directory that hold hostCwd (an absolute host path).
    DosRuntime(DriveMap map, const std::string &hostCwd);
    // The map of the environment and the process's working directory.
    static DosRuntime FromProcess();

    const DriveMap &Drives() const { return m_map; }

    int GetDrive() const { return m_drive; } // 1 = A:
    int ChDrive(int drive);                  // 0, or -1 when the drive is not usable
    // The current directory of a drive (0 = the current drive) as "C:\x\y".
    std::string GetDcwd(int drive = 0) const;

    // 0 on success, else -1 with errno set (ENOENT, EEXIST, EACCES, EINVAL for a forbidden name or
    // an unmapped drive, ENAMETOOLONG).
    int ChDir(std::string_view path);
    int MkDir(std::string_view path);
    int RmDir(std::string_view path);

    // A path made full against the current drive and its directory: separators made backslashes,
    // repeated and trailing ones dropped (not the root's), "." and ".." folded; names and a typed
    // drive letter keep their case. nullopt when the result would not fit kMaxPath or the drive
    // letter is not a letter.
    std::optional<std::string> FullPath(std::string_view path) const;
    // The host path a DOS path names; nullopt when its drive is not mapped.
    std::optional<std::string> HostPath(std::string_view path) const;

private:
    DriveMap m_map;
    int m_drive = 26;
    std::array<std::string, 27> m_cwd; // per drive, "\" or "\x\y"; index 1 = A:
};

// The process-wide instance the C run-time calls below use, made from the process on first use.
DosRuntime &Runtime();
// Makes the process-wide instance anew from the environment and the working directory.
void ResetRuntime();

int _getdrive();
int _chdrive(int drive);
int chdir(std::string_view path);
int mkdir(std::string_view path);
int rmdir(std::string_view path);
std::optional<std::string> _fullpath(std::string_view path);
std::optional<std::string> _getcwd();

// The running program's own file name as a DOS path (GetModuleFileName's role).
std::optional<std::string> ModuleFileName();

} // namespace dos
