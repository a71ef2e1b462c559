/*
 * Opens host files for DOS paths and expresses share modes as locks on the open file. OpenDosFile
 * resolves the path, opens without truncating, looks for a conflicting lock, takes its own, and
 * only then empties the file. The resulting DosFile owns the descriptor, and closing it releases
 * the lock.
 */
#include "dos/DosFile.h"

#include "dos/DosNames.h"
#include "dos/DosRuntime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {
namespace {

// Whether another open file holds a lock that conflicts with a lock of this type.
bool Conflicts(int fd, short type)
{
    // Zeroed start and length cover the whole file, and this kind of lock needs a zero l_pid. It
    // belongs to the open file, not the process, so two opens within one program can conflict.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false; // the host keeps no locks here
    return lock.l_type != F_UNLCK;
}

// Does not wait for a held lock. EINVAL counts as success, so a host without such locks can still
// open files.
bool Lock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 || errno == EINVAL;
}

DosFile Refuse(int fd, int error)
{
    if (fd >= 0)
        ::close(fd);
    // Set after the close, which may change errno itself.
    errno = error;
    return DosFile();
}

int OpenFlags(Access access, Share share)
{
    // Denying writes is a shared lock, which needs read access; denying reads an exclusive one,
    // which needs write access.
    const bool wantRead = access != Access::Write || share == Share::DenyWrite;
    const bool wantWrite = access != Access::Read || share == Share::DenyRead || share == Share::DenyReadWrite;
    if (wantRead && wantWrite)
        return O_RDWR;
    return wantWrite ? O_WRONLY : O_RDONLY;
}

} // namespace

DosFile::~DosFile() { Close(); }

// The source gives up its descriptor, so it is closed only once.
DosFile::DosFile(DosFile &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

DosFile &DosFile::operator=(DosFile &&other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

long DosFile::Read(void *buffer, std::size_t count)
{
    ssize_t n;
    // A call interrupted by a signal is repeated; a short count is returned as it is.
    do
        n = ::read(m_fd, buffer, count);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long DosFile::Write(const void *buffer, std::size_t count)
{
    ssize_t n;
    do
        n = ::write(m_fd, buffer, count);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

int DosFile::Close()
{
    if (m_fd < 0)
        return 0;
    const int fd = m_fd;
    // Cleared before closing, so a failed close is not tried again on a number that may already be
    // reused. A second Close returns 0.
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : -1;
}

DosFile OpenDosFile(std::string_view dosPath, Access access, Share share, Disposition disposition)
{
    const auto host = Runtime().HostPath(dosPath);
    if (!host)
        return Refuse(-1, EINVAL);
    struct stat st {};
    const bool exists = ::stat(host->c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return Refuse(-1, EISDIR);
    if (!exists) {
        if (disposition == Disposition::OpenExisting)
            return Refuse(-1, ENOENT);
        // Only a name about to be created is checked; an existing host file with a blank in its
        // name still opens.
        const std::size_t slash = host->rfind('/');
        if (IsForbiddenName(host->substr(slash + 1)))
            return Refuse(-1, EINVAL);
    }

    int flags = OpenFlags(access, share) | O_CLOEXEC;
    if (disposition != Disposition::OpenExisting)
        flags |= O_CREAT;
    // Never O_TRUNC here: emptying waits until the share check has passed.
    int fd = ::open(host->c_str(), flags, 0666);
    // True only when the lock asked for more than the caller did. Reading with DenyRead wants
    // O_RDWR, for instance; on a read-only file that fails and O_RDONLY is tried.
    if (fd < 0 && (flags & O_ACCMODE) != OpenFlags(access, Share::DenyNone)) {
        share = Share::DenyNone; // the lock's extra access is not granted: open without the lock
        fd = ::open(host->c_str(), OpenFlags(access, share) | (flags & ~O_ACCMODE), 0666);
    }
    if (fd < 0)
        return Refuse(-1, errno);

    const bool writes = access != Access::Read;
    // A writer conflicts with either kind of lock, a reader only with an exclusive one, so several
    // deny-write readers can share a file.
    if (Conflicts(fd, writes ? F_WRLCK : F_RDLCK))
        return Refuse(fd, EACCES);
    if (share == Share::DenyWrite && !Lock(fd, F_RDLCK))
        return Refuse(fd, EACCES);
    if ((share == Share::DenyRead || share == Share::DenyReadWrite) && !Lock(fd, F_WRLCK))
        return Refuse(fd, EACCES);

    // Only regular files are emptied, since ftruncate fails on devices and pipes.
    if (disposition == Disposition::CreateOrTruncate && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::ftruncate(fd, 0) != 0)
        return Refuse(fd, errno);
    return DosFile(fd);
}

} // namespace dos
