/*
 * Keeps a current drive and a current directory per drive, and runs the directory calls against
 * them. A typed path goes through FullPath, which folds it as text, and then through the drive map
 * to a host path, on which the host call works. ChDir and ChDrive change the kept state once the
 * directory is found to exist. The free functions at the end pass on to one process-wide object,
 * which Runtime makes on first use and ResetRuntime replaces.
 */
#include "dos/DosRuntime.h"

#include "dos/DosNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <vector>

namespace dos {
namespace {

int DriveNumber(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a' + 1;
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A' + 1;
    return 0;
}

// Empty parts are dropped, so "\a\\b\" gives a and b, and "\" gives no parts.
std::vector<std::string> SplitComponents(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = path.find('\\', pos);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > pos)
            parts.emplace_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

bool IsDirectory(const std::string &host)
{
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int Fail(int error)
{
    errno = error;
    return -1;
}

std::string HostCwd()
{
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return "/";
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::unique_ptr<DosRuntime> &Instance()
{
    static std::unique_ptr<DosRuntime> instance;
    return instance;
}

} // namespace

DosRuntime::DosRuntime(DriveMap map, const std::string &hostCwd) : m_map(std::move(map))
{
    m_cwd.fill("\\");
    // When no drive holds hostCwd, m_drive keeps its default of 26 and the directories stay at the
    // root.
    if (const auto start = m_map.ToDosPath(hostCwd)) {
        m_drive = DriveNumber((*start)[0]);
        m_cwd[static_cast<std::size_t>(m_drive)] = start->substr(2);
    }
}

DosRuntime DosRuntime::FromProcess() { return DosRuntime(DriveMap::FromEnvironment(), HostCwd()); }

int DosRuntime::ChDrive(int drive)
{
    if (drive < 1 || drive > 26)
        return Fail(EINVAL);
    const auto root = m_map.Root(static_cast<char>('A' + drive - 1));
    if (!root || !IsDirectory(*root))
        return Fail(EINVAL);
    m_drive = drive;
    return 0;
}

std::string DosRuntime::GetDcwd(int drive) const
{
    // A number outside 1 to 26 stands for the current drive, which also keeps the index within
    // m_cwd.
    if (drive < 1 || drive > 26)
        drive = m_drive;
    return std::string{static_cast<char>('A' + drive - 1), ':'} + m_cwd[static_cast<std::size_t>(drive)];
}

std::optional<std::string> DosRuntime::FullPath(std::string_view path) const
{
    std::string text(path);
    for (char &c : text)
        if (c == '/')
            c = '\\';
    std::string drivePart;
    int drive = m_drive;
    std::string_view rest = text;
    if (text.size() >= 2 && text[1] == ':') {
        drive = DriveNumber(text[0]);
        if (drive == 0)
            return std::nullopt;
        drivePart = text.substr(0, 2);
        rest.remove_prefix(2);
    } else {
        drivePart = std::string{static_cast<char>('A' + m_drive - 1), ':'};
    }
    std::vector<std::string> folded;
    // A path without a leading backslash starts from the directory of its own drive: with \work
    // current on C:, "c:new" becomes "c:\work\new" even while D: is the current drive.
    if (rest.empty() || rest.front() != '\\')
        folded = SplitComponents(m_cwd[static_cast<std::size_t>(drive)]);
    for (auto &p : SplitComponents(rest)) {
        if (p == ".")
            continue;
        if (p == "..") {
            if (!folded.empty())
                folded.pop_back();
            continue;
        }
        folded.push_back(std::move(p));
    }
    std::string full = drivePart + "\\";
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (i > 0)
            full += '\\';
        full += folded[i];
    }
    // The limit counts the terminating NUL, so 259 characters are the most that fit.
    if (full.size() >= kMaxPath)
        return std::nullopt;
    return full;
}

std::optional<std::string> DosRuntime::HostPath(std::string_view path) const
{
    const auto full = FullPath(path);
    if (!full)
        return std::nullopt;
    return m_map.ToHostPath(*full);
}

int DosRuntime::ChDir(std::string_view path)
{
    const auto full = FullPath(path);
    if (!full)
        return Fail(ENAMETOOLONG);
    const auto host = m_map.ToHostPath(*full);
    if (!host)
        return Fail(EINVAL);
    if (!IsDirectory(*host))
        return Fail(ENOENT);
    // The drive comes from the full path, so m_drive stays as it is when another drive's directory
    // changes. The text is kept as typed, not as spelled on disk.
    m_cwd[static_cast<std::size_t>(DriveNumber((*full)[0]))] = full->substr(2);
    return 0;
}

int DosRuntime::MkDir(std::string_view path)
{
    const auto full = FullPath(path);
    if (!full)
        return Fail(ENAMETOOLONG);
    const std::size_t slash = full->rfind('\\');
    if (slash == 2 && full->size() == 3)
        return Fail(EEXIST); // the root
    const std::string name = full->substr(slash + 1);
    // A parent at the root keeps its backslash: "c:\x" gives "c:\", as ToHostPath refuses a bare
    // "c:".
    const std::string parent = slash == 2 ? full->substr(0, 3) : full->substr(0, slash);
    const auto parentHost = m_map.ToHostPath(parent);
    if (!parentHost)
        return Fail(EINVAL);
    if (!IsDirectory(*parentHost))
        return Fail(ENOENT);
    // A case-sensitive host would accept "PIXVAL" next to "PixVal", so the clash is looked for
    // here. Coming before the test for forbidden names, it reports EEXIST for an existing name
    // that DOS could not create.
    if (FindEntryIgnoringCase(*parentHost, name))
        return Fail(EEXIST);
    if (IsForbiddenName(name))
        return Fail(EINVAL);
    const std::string host = *parentHost + (parentHost->back() == '/' ? "" : "/") + name;
    return ::mkdir(host.c_str(), 0777) == 0 ? 0 : -1;
}

int DosRuntime::RmDir(std::string_view path)
{
    const auto full = FullPath(path);
    if (!full)
        return Fail(ENAMETOOLONG);
    const int drive = DriveNumber((*full)[0]);
    // DOS removes neither a root nor a drive's current directory.
    if (full->size() == 3 || SameNameIgnoringCase(full->substr(2), m_cwd[static_cast<std::size_t>(drive)]))
        return Fail(EACCES);
    const auto host = m_map.ToHostPath(*full);
    if (!host)
        return Fail(EINVAL);
    // The leading :: is needed: a plain rmdir would find dos::rmdir, which takes the same argument
    // and leads back into this method.
    return ::rmdir(host->c_str()) == 0 ? 0 : -1;
}

// The reference is good until ResetRuntime, which destroys the object it refers to.
DosRuntime &Runtime()
{
    auto &instance = Instance();
    if (!instance)
        instance = std::make_unique<DosRuntime>(DosRuntime::FromProcess());
    return *instance;
}

void ResetRuntime() { Instance() = std::make_unique<DosRuntime>(DosRuntime::FromProcess()); }

int _getdrive() { return Runtime().GetDrive(); }
int _chdrive(int drive) { return Runtime().ChDrive(drive); }
int chdir(std::string_view path) { return Runtime().ChDir(path); }
int mkdir(std::string_view path) { return Runtime().MkDir(path); }
int rmdir(std::string_view path) { return Runtime().RmDir(path); }
std::optional<std::string> _fullpath(std::string_view path) { return Runtime().FullPath(path); }
std::optional<std::string> _getcwd() { return Runtime().GetDcwd(0); }

std::optional<std::string> ModuleFileName()
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return std::nullopt;
    // readlink adds no NUL and returns the length, so the buffer is cut to n.
    buffer.resize(static_cast<std::size_t>(n));
    return Runtime().Drives().ToDosPath(buffer);
}

} // namespace dos
