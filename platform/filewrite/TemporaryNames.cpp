#include "filewrite/TemporaryNames.h"

#include "filewrite/TargetPath.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

namespace filewrite {
namespace {

constexpr std::string_view kMarker = ".tmp";
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kRandomChars = 12;

std::string SystemRandomPart()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz012345";
    unsigned char bytes[kRandomChars];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char &b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string part;
    for (const unsigned char b : bytes)
        part += kAlphabet[b % 32];
    return part;
}

RandomPartSource g_source = nullptr;

// A process that runs, also one of another user (which kill may not signal).
bool ProcessRuns(pid_t pid) { return pid == ::getpid() ? false : ::kill(pid, 0) == 0 || errno == EPERM; }

// The random part as TemporaryName makes it.
bool IsRandomPart(std::string_view part)
{
    return part.size() == kRandomChars && std::all_of(part.begin(), part.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '5');
           });
}

} // namespace

RandomPartSource SetRandomPartSource(RandomPartSource source)
{
    const RandomPartSource previous = g_source;
    g_source = source;
    return previous;
}

std::string TemporaryName(std::string_view base)
{
    const std::string suffix =
        std::string(kMarker) + std::to_string(::getpid()) + "-" + (g_source ? g_source() : SystemRandomPart());
    const std::size_t room = suffix.size() < kMaxName ? kMaxName - suffix.size() : 0;
    return std::string(base.substr(0, room)) + suffix;
}

bool IsStaleTemporary(std::string_view base, std::string_view name, StaleForms forms)
{
    if (name.size() <= base.size() + kMarker.size() || name.substr(0, base.size()) != base ||
        name.substr(base.size(), kMarker.size()) != kMarker)
        return false;
    const std::string_view rest = name.substr(base.size() + kMarker.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end == rest.data() || pid <= 0 || pid > 0x7FFFFFFF)
        return false;
    const std::string_view after(end, std::size_t(rest.data() + rest.size() - end));
    const bool ours = after.size() == 1 + kRandomChars && after[0] == '-' && IsRandomPart(after.substr(1));
    const bool earlier = after.empty() || after[0] == '-';
    if (!(forms == StaleForms::OursOnly ? ours : earlier))
        return false;
    // Our own process writes one file at a time and cleans up before it starts: what carries its
    // number is left from an earlier process of that number.
    return !ProcessRuns(static_cast<pid_t>(pid));
}

void RemoveStaleTemporaries(const std::string &path, LinkPolicy links, StaleForms forms)
{
    const std::string target = ResolveTarget(path, links);
    const int dirFd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    RemoveStaleTemporariesIn(dirFd, NameOf(target), forms);
    ::close(dirFd);
}

void RemoveStaleTemporariesIn(int dirFd, std::string_view base, StaleForms forms)
{
    // The listing reads through a copy of the descriptor, which closedir closes; the copy shares
    // the position, hence the rewind.
    const int listFd = ::dup(dirFd);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        // Removing a link removes the link only; a directory of that name is left alone.
        if (IsStaleTemporary(base, entry->d_name, forms))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace filewrite
