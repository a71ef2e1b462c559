#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace progman {

// Where the user's menu lives: $XDG_DATA_HOME/applications (items),
// $XDG_DATA_HOME/desktop-directories (group directory entries) and
// $XDG_CONFIG_HOME/menus/applications-merged (one merged menu file per group).
struct MenuDirs {
    std::filesystem::path applications;
    std::filesystem::path directories;
    std::filesystem::path mergedMenus;

    static MenuDirs Under(const std::filesystem::path &dataHome, const std::filesystem::path &configHome);
    // From $XDG_DATA_HOME / $XDG_CONFIG_HOME, else ~/.local/share and ~/.config.
    static MenuDirs FromEnvironment();
};

// One group as the menu files hold it.
struct Group {
    std::string safe; // file-name part
    std::string name; // as the user sees it
    bool exists = false;
    std::vector<std::string> items; // desktop file names, in menu order
};

// Reads groups and writes whole-file changes. Files are replaced by rename, never written in place.
class MenuStore {
public:
    explicit MenuStore(MenuDirs dirs) : m_dirs(std::move(dirs)) {}

    Group Load(const std::string &safe) const;
    // Every desktop file of the group on disk, listed or not.
    std::vector<std::string> StrayItems(const std::string &safe) const;

    std::string DirectoryFileName(const std::string &safe) const;
    std::string MenuFileName(const std::string &safe) const;
    std::string ItemFileName(const std::string &groupSafe, const std::string &itemSafe) const;

    std::string DirectoryText(const Group &group) const;
    std::string MenuText(const Group &group) const;

    // A change: write `content` to the file, or remove it when there is none.
    struct FileChange {
        std::filesystem::path path;
        std::optional<std::string> content;
    };
    // Applies the changes in order; false (with the reason) at the first that fails. Each file is
    // replaced whole through a temporary file (a link at its name replaced, not followed), mode
    // 0644. Nothing is done unless every change names a file directly in one of the menu folders.
    bool Apply(const std::vector<FileChange> &changes, std::string &error) const;
    bool IsMenuFile(const std::filesystem::path &path) const;

    const MenuDirs &Dirs() const { return m_dirs; }

private:
    MenuDirs m_dirs;
};

} // namespace progman
