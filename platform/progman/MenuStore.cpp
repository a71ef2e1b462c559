/*
 * Keeps program groups as freedesktop menu files: a directory entry holding the group's name, a
 * merged menu file listing its items, and one desktop file per item. Load reads a group back from
 * the first two, while DirectoryText and MenuText produce their contents. Callers pair such text
 * with a path in a FileChange and hand the list to Apply, which checks all paths before it touches
 * the disk. The store holds just the folder paths, so Load reflects what is on disk at the time of
 * the call.
 */
#include "MenuStore.h"

#include "DesktopEntry.h"
#include "MenuNames.h"

#include "filewrite/AtomicFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace progman {
namespace {

// A file that cannot be opened reads as empty text, so callers cannot tell a missing file from an
// empty one.
std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reverses EscapeValue. The character after a backslash is consumed with it, so \\s gives a
// backslash and an s, not a space. An unknown escape loses its backslash, and a lone one at the
// end is kept.
std::string UnescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += value[i];
            break;
        }
    }
    return out;
}

// The Name key of a directory entry's main group.
std::string EntryName(const std::string &text)
{
    std::istringstream lines(text);
    std::string line;
    bool inMain = false;
    // A line starting with '[' opens another group, so a Name key outside the main one is ignored.
    // Translated keys such as Name[de]= do not match either, because '=' must follow Name
    // directly.
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[')
            inMain = line == "[Desktop Entry]";
        else if (inMain && line.rfind("Name=", 0) == 0)
            return UnescapeValue(line.substr(5));
    }
    return {};
}

// Accepts the characters that SafeName and the file-name builders here produce. None of them is
// special in XML, so Load can take a listed name without unescaping it; '/' and ".." are refused,
// which keeps the name inside its folder.
bool IsSafeFileName(const std::string &name)
{
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            return false;
    }
    return name.find("..") == std::string::npos;
}

fs::path HomeDirectory()
{
    const char *home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path("/");
}

// A relative or empty value counts as unset, as the XDG base directory rules ask.
fs::path FromEnvironment(const char *variable, const fs::path &fallback)
{
    const char *value = std::getenv(variable);
    if (value && *value == '/')
        return fs::path(value);
    return fallback;
}

} // namespace

MenuDirs MenuDirs::Under(const fs::path &dataHome, const fs::path &configHome)
{
    return {dataHome / "applications", dataHome / "desktop-directories", configHome / "menus" / "applications-merged"};
}

MenuDirs MenuDirs::FromEnvironment()
{
    const fs::path home = HomeDirectory();
    // The qualifier is needed: inside this member, plain FromEnvironment would find the member
    // itself and hide the helper above.
    return Under(progman::FromEnvironment("XDG_DATA_HOME", home / ".local" / "share"),
                 progman::FromEnvironment("XDG_CONFIG_HOME", home / ".config"));
}

std::string MenuStore::DirectoryFileName(const std::string &safe) const { return kFilePrefix + safe + ".directory"; }

std::string MenuStore::MenuFileName(const std::string &safe) const { return kFilePrefix + safe + ".menu"; }

// SafeName writes '-' as _2d, so the dash between the two parts is unambiguous: progman-a- cannot
// be the start of a file of the group "a-b", which is progman-a_2db-.
std::string MenuStore::ItemFileName(const std::string &groupSafe, const std::string &itemSafe) const
{
    return kFilePrefix + groupSafe + "-" + itemSafe + ".desktop";
}

Group MenuStore::Load(const std::string &safe) const
{
    Group group;
    group.safe = safe;
    const fs::path directory = m_dirs.directories / DirectoryFileName(safe);
    std::error_code ec;
    // The directory entry alone decides whether the group exists. One without a menu file loads as
    // an existing group with no items.
    if (!fs::is_regular_file(directory, ec))
        return group;
    group.exists = true;
    group.name = EntryName(ReadFile(directory));
    const std::string itemPrefix = kFilePrefix + safe + "-";
    std::istringstream lines(ReadFile(m_dirs.mergedMenus / MenuFileName(safe)));
    std::string line;
    bool inInclude = false;
    // Reads the layout MenuText writes, one element per line, and is no general XML parser. The
    // same file names appear again under Layout, so tracking Include keeps them from being listed
    // twice.
    while (std::getline(lines, line)) {
        const std::size_t begin = line.find_first_not_of(' ');
        const std::string_view text =
            begin == std::string::npos ? std::string_view() : std::string_view(line).substr(begin);
        if (text == "<Include>")
            inInclude = true;
        else if (text == "</Include>")
            inInclude = false;
        else if (inInclude && text.rfind("<Filename>", 0) == 0 && text.size() > 21 &&
                 text.substr(text.size() - 11) == "</Filename>") {
            // The opening tag has 10 characters and the closing one 11, hence 21 for both. The
            // test above requires more than that, so the name has at least one character.
            const std::string file(text.substr(10, text.size() - 21));
            if (file.rfind(itemPrefix, 0) == 0 && IsSafeFileName(file))
                group.items.push_back(file);
        }
    }
    return group;
}

std::vector<std::string> MenuStore::StrayItems(const std::string &safe) const
{
    std::vector<std::string> found;
    const std::string itemPrefix = kFilePrefix + safe + "-";
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends the loop, so the result is empty or holds
    // what was found so far. The names come in directory order, not menu order.
    for (fs::directory_iterator it(m_dirs.applications, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(itemPrefix, 0) == 0 && name.size() > 8 && name.substr(name.size() - 8) == ".desktop")
            found.push_back(name);
    }
    return found;
}

std::string MenuStore::DirectoryText(const Group &group) const
{
    return "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" + EscapeValue(group.name) + "\nIcon=folder\n";
}

std::string MenuStore::MenuText(const Group &group) const
{
    std::string text = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n"
                       "    <Name>" +
                       std::string(kFilePrefix) + group.safe +
                       "</Name>\n"
                       "    <Directory>" +
                       DirectoryFileName(group.safe) +
                       "</Directory>\n"
                       "    <Include>\n";
    // Include selects the items and Layout fixes their order; the final Merge places whatever else
    // belongs to the menu after them. Load depends on each Filename element having its own line.
    for (const std::string &item : group.items)
        text += "      <Filename>" + EscapeXml(item) + "</Filename>\n";
    text += "    </Include>\n    <Layout>\n";
    for (const std::string &item : group.items)
        text += "      <Filename>" + EscapeXml(item) + "</Filename>\n";
    text += "      <Merge type=\"all\"/>\n    </Layout>\n  </Menu>\n</Menu>\n";
    return text;
}

bool MenuStore::IsMenuFile(const fs::path &path) const
{
    // The parent is compared as written, without resolving links or "..", so a path through a
    // subfolder does not match.
    const fs::path folder = path.parent_path();
    const std::string name = path.filename().string();
    return !name.empty() && name != "." && name != ".." &&
           (folder == m_dirs.applications || folder == m_dirs.directories || folder == m_dirs.mergedMenus);
}

bool MenuStore::Apply(const std::vector<FileChange> &changes, std::string &error) const
{
    // This pass runs over the whole list first, so one bad path leaves the disk untouched. A
    // failure in the second pass does not undo the changes already made.
    for (const FileChange &change : changes) {
        if (!IsMenuFile(change.path)) {
            error = "not a file of the menu folders: " + change.path.string();
            return false;
        }
    }
    for (const FileChange &change : changes) {
        std::error_code ec;
        // No content means removal, while an empty string still writes an empty file. Removing a
        // file that is already gone is not an error.
        if (!change.content) {
            fs::remove(change.path, ec);
            if (ec) {
                error = "cannot remove " + change.path.filename().string() + ": " + ec.message();
                return false;
            }
            continue;
        }
        fs::create_directories(change.path.parent_path(), ec);
        if (ec) {
            error = "cannot create the menu directory: " + ec.message();
            return false;
        }
        // A link at the name is replaced, never written through; what a killed run left goes.
        filewrite::WriteOptions options;
        options.links = filewrite::LinkPolicy::ReplaceLink;
        options.clearStale = filewrite::StaleForms::AlsoEarlierForms;
        options.mode = 0644;
        options.replaceReadOnly = true;
        if (const int failed = filewrite::WriteWholeFile(change.path.string(), *change.content, options)) {
            error = "cannot write " + change.path.filename().string() + ": " + std::strerror(failed);
            return false;
        }
    }
    return true;
}

} // namespace progman
