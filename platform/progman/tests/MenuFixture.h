/*
 * Supplies the file tree, the input and the expected result shared by the session and server
 * tests. TempHome lays out a home with data and config folders beside it, InstallerCommands gives
 * the strings to send, and ExpectedInstallerItems says which desktop files must follow, in menu
 * order. EntryKeys and Snapshot read the outcome from disk, independently of the code under test.
 */
#pragma once

#include "progman/DesktopEntry.h"

#include "tests/support/plain/FileBytes.h"
#include "tests/support/plain/TempDir.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A temporary home with XDG directories and an installed-looking C:\PIXVAL, and ways to read
// back what the menu holds.
namespace progman_test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path &path) { return ReadBytes(path.string()); }

inline void WriteText(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    WriteBytes(path.string(), text);
}

// The keys of a desktop entry's main group.
inline std::map<std::string, std::string> EntryKeys(const fs::path &path)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadText(path));
    std::string line;
    bool inMain = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') {
            // Any other header ends the main group, so keys of later groups are not mixed in.
            inMain = line == "[Desktop Entry]";
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them. Values stay escaped
        // as they are in the file.
        const std::size_t eq = line.find('=');
        if (inMain && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// Every file under root with its content, to show that nothing changed.
inline std::map<std::string, std::string> Snapshot(const fs::path &root)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        // Empty folders leave no trace in the result, and a link to a regular file is recorded
        // with its target's content.
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadText(entry.path());
    }
    return files;
}

// m_scratch is declared before root because root is initialised from its path.
class TempHome {
    TempDir m_scratch{"progman-test"};

public:
    TempHome() : root(m_scratch.Path())
    {
        home = root / "home";
        dataHome = root / "data";
        configHome = root / "config";
        // The program is stored in upper case while the commands ask for pixval.exe, so the
        // expected path PIXVAL.EXE also proves a lookup that ignores case.
        for (const char *file : {"PIXVAL.EXE", "pixval.hlp", "pixval.wri", "register.txt", "readme.txt", "license.wri"})
            WriteText(home / "pixval" / file, "x");
        // The folders below these two are left for the store to make; one test relies on
        // applications being absent.
        fs::create_directories(dataHome);
        fs::create_directories(configHome);
    }
    fs::path Applications() const { return dataHome / "applications"; }
    fs::path Directories() const { return dataHome / "desktop-directories"; }
    fs::path Menus() const { return configHome / "menus" / "applications-merged"; }

    fs::path root, home, dataHome, configHome;
};

// The seven commands the installer sends, for an installation into c:\pixval\.
inline std::vector<std::string> InstallerCommands()
{
    const std::string d = "c:\\pixval\\";
    // The last four commands give no name, so the items take the file's name.
    return {"[CreateGroup(Pixval)]",
            "[AddItem(" + d + "pixval.exe,Pixval)]",
            "[AddItem(winhelp.exe " + d + "pixval.hlp,Pixval Help)]",
            "[AddItem(" + d + "pixval.wri)]",
            "[AddItem(" + d + "register.txt)]",
            "[AddItem(" + d + "readme.txt)]",
            "[AddItem(" + d + "license.wri)]"};
}

// What the seven commands must leave: desktop file -> (Name, Exec argv).
struct ExpectedItem {
    std::string file;
    std::string name;
    std::vector<std::string> argv;
};

// Seven commands give six items, since the first makes the group. In the file names a character
// such as a space is written as its hex code: Pixval Help becomes pixval_20help.
inline std::vector<ExpectedItem> ExpectedInstallerItems(const TempHome &t, const std::string &viewer)
{
    const std::string dir = (t.home / "pixval").string() + "/";
    return {
        {"progman-pixval-pixval.desktop", "Pixval", {dir + "PIXVAL.EXE"}},
        {"progman-pixval-pixval_20help.desktop", "Pixval Help", {viewer, dir + "pixval.hlp"}},
        {"progman-pixval-pixval_2ewri.desktop", "pixval.wri", {"xdg-open", dir + "pixval.wri"}},
        {"progman-pixval-register_2etxt.desktop", "register.txt", {"xdg-open", dir + "register.txt"}},
        {"progman-pixval-readme_2etxt.desktop", "readme.txt", {"xdg-open", dir + "readme.txt"}},
        {"progman-pixval-license_2ewri.desktop", "license.wri", {"xdg-open", dir + "license.wri"}},
    };
}

} // namespace progman_test
