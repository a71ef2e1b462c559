/*
 * Reads a whole file into memory within a size limit and reports each refusal as a status. Read
 * takes a path as it is; ReadWithin first resolves folder and path and checks where the file lies,
 * both before and after opening. Both then pass the descriptor to ReadOpened, which repeats the
 * type and size checks on the open file, because the name may lead elsewhere by then.
 */
#include "help/file/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace help {
namespace {

// Owns the descriptor and closes it on every return path. It is not copyable, since two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool Resolve(const std::string &path, std::string &resolved)
{
    // With a null buffer realpath allocates the result, which has to be released with free.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return false;
    resolved = real.get();
    return true;
}

// Where an open descriptor really leads, whatever was renamed or linked since it was opened.
bool OpenedPath(int fd, std::string &path)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink adds no terminating zero and cuts a long path without an error, so a result that
    // fills the buffer is treated as possibly cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return false;
    path.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

BoundedFile::Result Refused(BoundedFile::Status status) { return BoundedFile::Result{status, {}}; }

BoundedFile::Result ReadOpened(int fd, std::size_t limit)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Refused(BoundedFile::Status::ReadError);
    if (!S_ISREG(info.st_mode))
        return Refused(BoundedFile::Status::NotRegular);
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit)
        return Refused(BoundedFile::Status::TooLarge);
    BoundedFile::Result result{BoundedFile::Status::Ok, {}};
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // The reported size is just a starting guess; the loop reads until end of file. With a limit
    // of 100 and a file of 100 bytes, the full buffer grows to 101 and the next read returns 0, so
    // the file is accepted. Had a byte been added meanwhile, filled would be 101 and the file
    // refused.
    for (;;) {
        // One byte more than the limit allows tells a file that grew while it was read.
        if (filled == result.bytes.size()) {
            if (filled > limit)
                return Refused(BoundedFile::Status::TooLarge);
            result.bytes.resize(std::min(limit + 1, filled + 65536));
        }
        const ssize_t got = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Refused(BoundedFile::Status::ReadError);
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit)
        return Refused(BoundedFile::Status::TooLarge);
    result.bytes.resize(filled);
    return result;
}

} // namespace

bool BoundedFile::Inside(const std::string &folder, const std::string &path)
{
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    // A common prefix is not enough: "/help" begins "/helpers/a", but the next character is 'e'
    // and not '/'. A folder that itself ends in '/', such as the root, needs no further separator.
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

BoundedFile::Result BoundedFile::Read(const std::string &path, std::size_t limit)
{
    // Refused before the open where the name already shows it: opening a device can have effects.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return Refused(Status::NotRegular);
    // O_NONBLOCK keeps the open from waiting for a writer if the name has become a FIFO since the
    // check above.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return Refused(Status::CannotOpen);
    return ReadOpened(fd.get(), limit);
}

BoundedFile::Result BoundedFile::ReadWithin(const std::string &folder, const std::string &path, std::size_t limit)
{
    std::string root;
    std::string resolved;
    if (!Resolve(folder, root) || !Resolve(path, resolved))
        return Refused(Status::CannotOpen);
    if (!Inside(root, resolved))
        return Refused(Status::Outside);
    struct stat info {};
    if (::stat(resolved.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return Refused(Status::NotRegular);
    // The path is already resolved, so a link as its last part must have appeared since;
    // O_NOFOLLOW makes the open fail on it.
    const Descriptor fd(::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return Refused(Status::CannotOpen);
    std::string opened;
    // O_NOFOLLOW covers just the last part of the path. A folder further up could have been
    // swapped, so the opened file's own location is compared with the root again.
    if (!OpenedPath(fd.get(), opened) || !Inside(root, opened))
        return Refused(Status::Outside);
    return ReadOpened(fd.get(), limit);
}

} // namespace help
