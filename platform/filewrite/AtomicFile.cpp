#include "filewrite/AtomicFile.h"

#include "filewrite/FolderChanges.h"
#include "filewrite/RoomReservation.h"
#include "filewrite/TargetPath.h"
#include "filewrite/TemporaryNames.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filewrite {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kNameAttempts = 100;
constexpr mode_t kPermissions = 0777;
// A file that will be synced has its pages sent to the disk in steps of this size while it is
// still being written, so that the sync at the end has little left to wait for.
constexpr off_t kWritebackStep = 8 * 1024 * 1024;

int WriteAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Closing reports what the file system could not store; an interrupted close has closed.
int CloseChecked(int fd) { return ::close(fd) != 0 && errno != EINTR ? errno : 0; }

// The folder takes no new file from this user. A full disk is not such a case: rewriting the
// old file in place there would lose it.
bool NoRoomForTemporary(int error) { return error == EACCES || error == EPERM; }

// Unnamed files are named through the descriptor: with privilege directly, else through /proc.
bool CanNameUnnamedFiles() { return ::geteuid() == 0 || ::access("/proc/self/fd", X_OK) == 0; }

} // namespace

AtomicFile::~AtomicFile() { Discard(); }

int AtomicFile::Fail(int error)
{
    if (!m_error)
        m_error = error;
    Discard();
    return m_error;
}

void AtomicFile::CloseDirectory()
{
    if (m_dirFd >= 0)
        ::close(m_dirFd);
    m_dirFd = -1;
}

void AtomicFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.empty() && m_dirFd >= 0)
        ::unlinkat(m_dirFd, m_tempName.c_str(), 0);
    m_tempName.clear();
    CloseDirectory();
    m_buffer.clear();
}

int AtomicFile::Begin(const std::string &path, const WriteOptions &options)
{
    Discard();
    m_options = options;
    m_error = 0;
    m_inPlace = false;
    m_replacing = false;
    m_oldWritable = false;
    m_written = m_writtenBack = 0;
    if (path.empty())
        return m_error = ENOENT;
    struct stat old {};
    bool exists = false;
    if (const int error = OpenTarget(path, old, exists))
        return Fail(error);
    if (const int error = exists ? InspectOldFile(old) : 0)
        return Fail(error);
    if (options.clearStale && FolderChangedSinceNoted(m_dirFd)) {
        RemoveStaleTemporariesIn(m_dirFd, m_base, *options.clearStale);
        NoteFolder(m_dirFd);
    }

    const int created = CreateTemporary();
    if (created != 0) {
        const bool inPlace = options.writeInPlaceWithoutTemporary && m_replacing && NoRoomForTemporary(created) &&
                             (m_oldWritable || ::faccessat(m_dirFd, m_base.c_str(), W_OK, AT_EACCESS) == 0);
        if (!inPlace)
            return Fail(created);
        // Not truncated: the old contents stay until the room for the new ones is reserved.
        m_fd = ::openat(m_dirFd, m_base.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            return Fail(errno);
        m_inPlace = true;
    }

    struct stat made {};
    if (::fstat(m_fd, &made) != 0)
        return Fail(errno);
    m_oldSize = m_inPlace ? made.st_size : 0;
    m_mode = (options.mode ? *options.mode : m_replacing ? old.st_mode : made.st_mode) & kPermissions;
    if (options.executable)
        m_mode |= (m_mode & 0444) >> 2;
    m_buffer.reserve(kBufferSize);
    return 0;
}

int AtomicFile::OpenTarget(const std::string &path, struct stat &old, bool &exists)
{
    // Each name is looked at once, from its folder: the user's own link at the name leads to the
    // file it names (all links resolved), which is then looked at in its folder.
    m_target = path;
    for (;;) {
        m_base = NameOf(m_target);
        if (m_base.empty() || m_base == "." || m_base == "..")
            return EISDIR;
        m_dirFd = ::open(DirectoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_dirFd < 0)
            return errno;
        exists = ::fstatat(m_dirFd, m_base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists)
            return errno == ENOENT ? 0 : errno;
        if (m_options.links != LinkPolicy::FollowUserLink || !S_ISLNK(old.st_mode) || old.st_uid != ::geteuid() ||
            m_target != path)
            return 0;
        const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
        // A link that names nothing is replaced like a file.
        if (!resolved)
            return 0;
        m_target = resolved.get();
        CloseDirectory();
    }
}

int AtomicFile::InspectOldFile(const struct stat &old)
{
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        return EINVAL;
    m_replacing = S_ISREG(old.st_mode);
    if (!m_replacing || m_options.replaceReadOnly)
        return 0;
    if (m_options.refuseMarkedReadOnly && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    if (::faccessat(m_dirFd, m_base.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    m_oldWritable = true;
    return 0;
}

int AtomicFile::CreateTemporary()
{
    if (m_options.unnamedTemporary && CanNameUnnamedFiles()) {
        m_fd = ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return 0;
        // Only a file system without unnamed files falls back to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(m_base);
        m_fd = ::openat(m_dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempName = std::move(name);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int AtomicFile::WriteOut(const char *data, std::size_t size)
{
    if (const int error = WriteAll(m_fd, data, size))
        return error;
    m_written += static_cast<off_t>(size);
    if (WillSync() && m_written - m_writtenBack >= kWritebackStep) {
        // Only a start: the sync before the rename reports what the disk could not take.
        ::sync_file_range(m_fd, m_writtenBack, m_written - m_writtenBack, SYNC_FILE_RANGE_WRITE);
        m_writtenBack = m_written;
    }
    return 0;
}

int AtomicFile::FlushBuffer()
{
    const int error = WriteOut(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return error;
}

bool AtomicFile::WillSync() const { return m_options.sync == SyncPolicy::Always || m_replacing; }

int AtomicFile::Write(const void *data, std::size_t size)
{
    if (m_error)
        return m_error;
    if (m_fd < 0)
        return m_error = EBADF;
    const char *bytes = static_cast<const char *>(data);
    // In place, nothing reaches the file before the whole length is known and its room reserved.
    if (m_inPlace) {
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
        return 0;
    }
    if (m_buffer.size() + size > kBufferSize) {
        if (const int error = FlushBuffer())
            return Fail(error);
    }
    if (size >= kBufferSize) {
        if (const int error = WriteOut(bytes, size))
            return Fail(error);
        return 0;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return 0;
}

int AtomicFile::NameUnnamedTemporary()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName(m_base);
        int linked = ::linkat(m_fd, "", m_dirFd, name.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && (errno == ENOENT || errno == EPERM)) {
            const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
            linked = ::linkat(AT_FDCWD, self.c_str(), m_dirFd, name.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (linked == 0) {
            m_tempName = std::move(name);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int AtomicFile::Commit()
{
    if (m_error)
        return m_error;
    if (m_fd < 0)
        return m_error = EBADF;
    if (m_inPlace)
        return CommitInPlace();
    if (const int error = FlushBuffer())
        return Fail(error);
    const bool sync = WillSync();
    if (sync && ::fsync(m_fd) != 0)
        return Fail(errno);
    if (::fchmod(m_fd, m_mode) != 0)
        return Fail(errno);
    if (m_tempName.empty()) {
        if (const int error = NameUnnamedTemporary())
            return Fail(error);
    }
    if (const int closed = CloseChecked(std::exchange(m_fd, -1)))
        return Fail(closed);
    if (::renameat(m_dirFd, m_tempName.c_str(), m_dirFd, m_base.c_str()) != 0)
        return Fail(errno);
    m_tempName.clear();
    // The rename itself on disk; the file is in place whatever this says.
    if (sync)
        ::fsync(m_dirFd);
    // The change is this process's own: the next write here need not look for stale files.
    if (m_options.clearStale)
        NoteFolder(m_dirFd);
    CloseDirectory();
    m_buffer.clear();
    return 0;
}

int AtomicFile::CommitInPlace()
{
    const off_t length = static_cast<off_t>(m_buffer.size());
    if (const int error = ReserveRoom(m_fd, length))
        return Fail(error);
    // From here on the old contents are being overwritten: a failure cannot give them back.
    if (const int error = FlushBuffer())
        return Fail(error);
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    if (length < m_oldSize && (::ftruncate(m_fd, length) != 0 || ::fsync(m_fd) != 0))
        return Fail(errno);
    const int closed = CloseChecked(std::exchange(m_fd, -1));
    CloseDirectory();
    m_buffer.clear();
    return closed ? (m_error = closed) : 0;
}

int WriteWholeFile(const std::string &path, std::string_view contents, const WriteOptions &options)
{
    AtomicFile file;
    if (const int error = file.Begin(path, options))
        return error;
    if (const int error = file.Write(contents.data(), contents.size()))
        return error;
    return file.Commit();
}

} // namespace filewrite
