/*
 * Follows a link only when the effective user owns it, and splits paths as text alone, without
 * looking at the disk.
 */
#include "filewrite/TargetPath.h"

#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace filewrite {

std::string ResolveTarget(const std::string &path, LinkPolicy links)
{
    if (links != LinkPolicy::FollowUserLink)
        return path;
    struct stat st {};
    // lstat examines the link itself; stat would give the type and owner of what it names.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
        return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

std::string DirectoryOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // Repeated slashes go together: "a//b" gives "a", and "//b" gives "/".
    std::size_t end = slash;
    while (end > 0 && path[end - 1] == '/')
        --end;
    return end == 0 ? std::string("/") : path.substr(0, end);
}

std::string NameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    // A path ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace filewrite
