#pragma once
// The drive map: DOS drive letters over host directories.
// C: is the user's home directory, Z: the root of the file system; further letters come from the
// "Drives" section of $XDG_CONFIG_HOME/pixval/drives.ini (lines such as D=/mnt/data).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct Drive {
    char letter;      // 'A' to 'Z'
    std::string root; // absolute host directory, no trailing slash except for "/"
};

class DriveMap {
public:
    DriveMap() = default;
    // C: = home, Z: = /, then the letters of the settings text (never C or Z; the first line of a
    // letter wins; junk lines, other sections and relative paths are ignored).
    static DriveMap FromSettings(std::string_view iniText, const std::string &home);
    // The map of this user: $HOME (else the password database) and the settings file, if any.
    static DriveMap FromEnvironment();
    // Where the settings file is: $XDG_CONFIG_HOME/pixval/drives.ini, else ~/.config/pixval/drives.ini.
    static std::string SettingsPath();

    // The host directory of a drive letter (either case), if mapped.
    std::optional<std::string> Root(char letter) const;
    const std::vector<Drive> &Drives() const { return m_drives; }

    // An absolute host path as a DOS path on the drive with the deepest root that holds it
    // ("/home/u/x/y" -> "C:\x\y"); nullopt for a relative path.
    std::optional<std::string> ToDosPath(std::string_view hostPath) const;
    // A full DOS path ("C:\a\b", as _fullpath gives it) as a host path: existing names found without
    // regard to case, the rest as typed; nullopt when the drive is not mapped or the path not full.
    std::optional<std::string> ToHostPath(std::string_view fullDosPath) const;

private:
    void Add(char letter, std::string root);
    std::vector<Drive> m_drives; // sorted by letter
};

} // namespace dos
