#include "dos/DosDrives.h"

#include "dos/DosNames.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dos {
namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

char UpperLetter(char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') ? c : 0;
}

std::string HomeDirectory()
{
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

// How many components of root a host path lies under (root "/" holds everything, depth 0);
// -1 when it does not lie under root.
int DepthUnder(std::string_view root, std::string_view path)
{
    // The root needs its own case: for "/home" the test below would look for a slash at index 1
    // and find 'h'.
    if (root == "/")
        return 0;
    if (path.substr(0, root.size()) != root)
        return -1;
    // The match must end at a component border: "/home/u/dat" is a prefix of "/home/u/data", but
    // the next character is 'a', so the path is not under it.
    if (path.size() != root.size() && path[root.size()] != '/')
        return -1;
    return static_cast<int>(std::count(root.begin(), root.end(), '/'));
}

} // namespace

DriveMap DriveMap::FromSettings(std::string_view iniText, const std::string &home)
{
    DriveMap map;
    map.Add('C', StripTrailingSlashes(home));
    map.Add('Z', "/");
    bool inDrives = false;
    std::size_t pos = 0;
    while (pos <= iniText.size()) {
        std::size_t end = iniText.find('\n', pos);
        // Clamping end keeps pos = end + 1 from wrapping to 0 on a last line without a line feed;
        // pos then passes the size and the loop stops.
        if (end == std::string_view::npos)
            end = iniText.size();
        const std::string_view line = Trim(iniText.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // The line starts with '[', so close is at least 1 and close - 1 cannot wrap. A header
            // without ']' ends the section just as another section's header does.
            inDrives = close != std::string_view::npos && AnsiUpper(Trim(line.substr(1, close - 1))) == "DRIVES";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inDrives || eq == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        const char letter = key.size() == 1 ? UpperLetter(key[0]) : 0;
        if (letter == 0 || letter == 'C' || letter == 'Z' || map.Root(letter))
            continue;
        // A NUL would cut the root short wherever it goes to the host as a C string, as it does
        // for realpath.
        if (value.empty() || value.front() != '/' || value.find('\0') != std::string_view::npos)
            continue;
        map.Add(letter, StripTrailingSlashes(std::string(value)));
    }
    return map;
}

DriveMap DriveMap::FromEnvironment()
{
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    return FromSettings(text.str(), HomeDirectory());
}

std::string DriveMap::SettingsPath()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::string base = (config && config[0] == '/') ? std::string(config) : HomeDirectory() + "/.config";
    return StripTrailingSlashes(base) + "/pixval/drives.ini";
}

void DriveMap::Add(char letter, std::string root)
{
    m_drives.push_back({letter, std::move(root)});
    std::sort(m_drives.begin(), m_drives.end(), [](const Drive &a, const Drive &b) { return a.letter < b.letter; });
}

std::optional<std::string> DriveMap::Root(char letter) const
{
    const char up = UpperLetter(letter);
    for (const auto &d : m_drives)
        if (d.letter == up)
            return d.root;
    return std::nullopt;
}

std::optional<std::string> DriveMap::ToDosPath(std::string_view hostPath) const
{
    if (hostPath.empty() || hostPath.front() != '/')
        return std::nullopt;
    std::string path = StripTrailingSlashes(std::string(hostPath));
    const Drive *best = nullptr;
    std::size_t bestRootLength = 0;
    int bestDepth = -1;
    for (const auto &d : m_drives) {
        // A root given through a symbolic link holds the paths of its real directory too.
        std::string roots[2] = {d.root, d.root};
        // realpath fails for a root that does not exist, and both entries then stay the same. It
        // allocates its result, which has to be freed here.
        if (char *real = realpath(d.root.c_str(), nullptr)) {
            roots[1] = real;
            std::free(real);
        }
        for (const auto &root : roots) {
            const int depth = DepthUnder(root, path);
            if (depth > bestDepth) {
                best = &d;
                bestDepth = depth;
                bestRootLength = root == "/" ? 0 : root.size();
            }
        }
    }
    if (!best)
        return std::nullopt;
    std::string rest = path.substr(bestRootLength);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (rest.empty())
        rest = "\\";
    return std::string{best->letter, ':'} + rest;
}

std::optional<std::string> DriveMap::ToHostPath(std::string_view fullDosPath) const
{
    // The length test comes first so that indexes 1 and 2 exist. "C:x" is refused because it
    // depends on a current directory, which the map does not know.
    if (fullDosPath.size() < 3 || fullDosPath[1] != ':' || fullDosPath[2] != '\\')
        return std::nullopt;
    const auto root = Root(fullDosPath[0]);
    if (!root)
        return std::nullopt;
    std::string host = *root;
    bool found = true; // while every name so far exists, the next is looked up on disk
    std::size_t pos = 3;
    while (pos < fullDosPath.size()) {
        std::size_t end = fullDosPath.find('\\', pos);
        if (end == std::string_view::npos)
            end = fullDosPath.size();
        const std::string_view name = fullDosPath.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty())
            continue;
        std::string entry(name);
        if (found) {
            if (auto match = FindEntryIgnoringCase(host, name))
                entry = *match;
            else
                found = false;
        }
        if (host.back() != '/')
            host += '/';
        host += entry;
    }
    return host;
}

} // namespace dos
