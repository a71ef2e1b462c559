/*
 * Reads and writes files through POSIX descriptors, with a buffer in each object and share modes
 * enforced among the objects of this process. Open enters the file in a process-wide table and
 * Release takes it out, so both Close and Abort go through Release. One buffer serves either bytes
 * read ahead or bytes waiting to be written, and SyncBuffer empties it before a seek, a length
 * query or a switch between reading and writing. System errors become CFileException causes: Open
 * reports them by its result, most other operations throw them, and Abort swallows those of the
 * last write.
 */
#include "framework/File.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Open files of this process with their access and share modes, by device and inode, so that a
// deny mode holds against the other CFile objects of the process.
struct Holder {
    // Only an identity that Release compares with its own object; it is never dereferenced.
    const void *file;
    bool reads;
    bool writes;
    UINT share;
};
using FileKey = std::pair<dev_t, ino_t>;

std::map<FileKey, std::vector<Holder>> &OpenFiles()
{
    // Built on the first call, so a CFile opened while other static objects are being constructed
    // finds a ready table.
    static std::map<FileKey, std::vector<Holder>> files;
    return files;
}

bool Denies(UINT share, bool reads, bool writes)
{
    // The mask 0x70 picks the share bits out of the open flags. shareCompat (0) and shareDenyNone
    // (0x40) reach the default and deny nothing.
    switch (share & 0x70) {
    case CFile::shareExclusive:
        return true;
    case CFile::shareDenyWrite:
        return writes;
    case CFile::shareDenyRead:
        return reads;
    default:
        return false;
    }
}

bool Conflicts(const std::vector<Holder> &holders, bool reads, bool writes, UINT share)
{
    // Checked both ways: what a holder forbids against the new access, and what the newcomer
    // forbids against the holder's access. A holder with modeWrite and shareDenyNone thus refuses
    // a newcomer with modeRead and shareDenyWrite, because the holder already writes.
    for (const Holder &h : holders)
        if (Denies(h.share, reads, writes) || Denies(share, h.reads, h.writes))
            return true;
    return false;
}

QByteArray NativePath(const QString &path) { return QFile::encodeName(path); }

constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

CFileException::CFileException(int cause, long osError, const QString &fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
    // Built here once, so that the noexcept what() only hands out a pointer; the pointer lasts as
    // long as the exception object.
    m_what = std::string("file error: ") + CauseName(cause);
    if (!fileName.isEmpty())
        m_what += " (" + fileName.toStdString() + ")";
}

const char *CFileException::what() const noexcept { return m_what.c_str(); }

QString CFileException::GetErrorMessage() const { return QString::fromStdString(m_what); }

const char *CFileException::CauseName(int cause)
{
    // In the order of the Cause enum, which indexes it. A new cause needs its name at the same
    // place, and the check below relies on endOfFile being last.
    static const char *const names[] = {
        "none",         "generic",          "fileNotFound",     "badPath",       "tooManyOpenFiles",
        "accessDenied", "invalidFile",      "removeCurrentDir", "directoryFull", "badSeek",
        "hardIO",       "sharingViolation", "lockViolation",    "diskFull",      "endOfFile"};
    return cause >= 0 && cause <= endOfFile ? names[cause] : "unknown";
}

int CFileException::OsErrorToException(long osError)
{
    switch (osError) {
    case 0:
        return none;
    // Open refines this to badPath when the directory itself is missing.
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EIO:
        return hardIO;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    default:
        return generic;
    }
}

void CFileException::ThrowOsError(long osError, const QString &fileName)
{
    throw CFileException(OsErrorToException(osError), osError, fileName);
}

void CFileException::ThrowErrno(int errnoValue, const QString &fileName) { ThrowOsError(errnoValue, fileName); }

// The -1 marks an error found by this code, with no system error behind it.
void CFileException::ThrowCause(int cause, const QString &fileName) { throw CFileException(cause, -1, fileName); }

CFile::CFile() = default;

CFile::CFile(const QString &fileName, UINT openFlags)
{
    // A failed Open leaves no descriptor behind, which matters because the destructor does not run
    // when the constructor throws.
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

// Abort rather than Close, since a destructor must not throw. From here the call reaches
// CFile::Abort, not an override in a derived class.
CFile::~CFile() { Abort(); }

bool CFile::Open(const QString &fileName, UINT openFlags, CFileException *error)
{
    // The members are set only at the very end of Open, so each failure leaves the object as it
    // was, including one that was already open.
    auto fail = [&](int cause, long osError) {
        if (error)
            *error = CFileException(cause, osError, fileName);
        return false;
    };
    if (IsOpen())
        return fail(CFileException::generic, -1);
    if (fileName.isEmpty())
        return fail(CFileException::badPath, ENOENT);

    // The low two bits hold the access: 0 reads, 1 writes, 2 does both.
    const UINT access = openFlags & 3;
    const bool reads = access != modeWrite;
    const bool writes = access != modeRead;
    // Not blocking while opening: a pipe without a partner would wait for one for ever.
    int flags = O_CLOEXEC | O_NONBLOCK | (access == modeRead ? O_RDONLY : access == modeWrite ? O_WRONLY : O_RDWR);
    if (openFlags & modeCreate)
        flags |= O_CREAT;
    const QByteArray native = NativePath(fileName);
    int fd;
    // A signal may interrupt the open, which is then simply tried again.
    do
        fd = ::open(native.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, because the directory check below may change errno.
        const int err = errno;
        int cause = CFileException::OsErrorToException(err);
        // A missing directory on the way is a bad path, not a missing file.
        if (err == ENOENT && !QFileInfo(QFileInfo(fileName).absolutePath()).isDir())
            cause = CFileException::badPath;
        return fail(cause, err);
    }
    struct stat st {};
    // Blocking is switched back on for the opened descriptor; otherwise a pipe with no data ready
    // would make ReadRaw throw EAGAIN instead of waiting.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || ::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(CFileException::OsErrorToException(err), err);
    }
    const FileKey key{st.st_dev, st.st_ino};
    // The lookup creates an empty entry for a file not yet held. The failure paths below erase it
    // again, so no entry without holders stays in the table.
    auto &holders = OpenFiles()[key];
    if (Conflicts(holders, reads, writes, openFlags)) {
        ::close(fd);
        if (holders.empty())
            OpenFiles().erase(key);
        return fail(CFileException::sharingViolation, EBUSY);
    }
    // Truncate only once the share modes allow writing to this file.
    if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate) && writes && S_ISREG(st.st_mode) &&
        ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        if (holders.empty())
            OpenFiles().erase(key);
        return fail(CFileException::OsErrorToException(err), err);
    }
    // From here until Release this object counts against later opens of the same file.
    holders.push_back({this, reads, writes, openFlags & 0x70});
    m_fd = fd;
    m_flags = openFlags;
    m_path = fileName;
    // Devices and pipes cannot give back bytes read ahead, and want each write at once.
    m_buffered = S_ISREG(st.st_mode);
    m_pending = m_readPos = m_readEnd = 0;
    return true;
}

std::size_t CFile::ReadRaw(char *data, std::size_t count) const
{
    // A single read may deliver less than asked, so this goes on until the count is full or the
    // end is reached. On a pipe that means waiting for the full count or for the writers to close.
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_path);
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

UINT CFile::Read(void *buffer, UINT count)
{
    if (!IsOpen())
        CFileException::ThrowCause(CFileException::invalidFile, m_path);
    // Waiting writes go out first: they occupy the shared buffer, and reading has to start behind
    // them.
    if (m_pending)
        SyncBuffer();
    auto *out = static_cast<char *>(buffer);
    std::size_t done = 0;
    while (done < count) {
        if (m_readPos == m_readEnd) {
            // A large remainder goes straight into the caller's memory, but only once the buffer
            // is used up, so the order holds. With 1000 bytes unread, a Read of 100000 copies
            // those 1000 and then reads the other 99000 directly, as that is at least 65536.
            if (!m_buffered || count - done >= kBufferSize)
                return UINT(done + ReadRaw(out + done, count - done));
            m_buffer.resize(kBufferSize);
            m_readPos = 0;
            m_readEnd = ReadRaw(m_buffer.data(), kBufferSize);
            // The end of the file is no error; the caller gets a short count, or 0.
            if (m_readEnd == 0)
                break;
        }
        const std::size_t take = std::min<std::size_t>(count - done, m_readEnd - m_readPos);
        std::memcpy(out + done, m_buffer.data() + m_readPos, take);
        m_readPos += take;
        done += take;
    }
    return UINT(done);
}

void CFile::WriteRaw(const char *data, std::size_t count) const
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_path);
        }
        // No progress on a nonzero count counts as a full disk, since trying again could loop for
        // ever.
        if (n == 0)
            CFileException::ThrowCause(CFileException::diskFull, m_path);
        done += std::size_t(n);
    }
}

void CFile::WriteBuffered(const char *data, std::size_t count)
{
    // Unread bytes are handed back so that the write lands where the reader stopped, and waiting
    // bytes go out when the new ones do not fit. With 65000 waiting, 1000 more would make 66000,
    // above 65536, so the 65000 are written first. This also keeps a large direct write behind
    // earlier small ones.
    if (m_readPos != m_readEnd || m_pending + count > kBufferSize)
        SyncBuffer();
    // A file not open for writing refuses the write at once, as it would unbuffered.
    if (!m_buffered || (m_flags & 3) == modeRead || count >= kBufferSize) {
        WriteRaw(data, count);
        return;
    }
    m_buffer.resize(kBufferSize);
    std::memcpy(m_buffer.data() + m_pending, data, count);
    m_pending += count;
}

void CFile::SyncBuffer() const
{
    // At most one of the two parts below has work, as reads and writes each empty the other's
    // bytes first. The buffer fields are mutable so that the const queries can call this.
    if (m_pending) {
        // Dropped before writing: a failed write is reported once, not again by every later call.
        const std::size_t pending = std::exchange(m_pending, 0);
        WriteRaw(m_buffer.data(), pending);
    }
    if (m_readPos != m_readEnd) {
        // After a Read of 10 bytes from a 100-byte file the descriptor stands at 100 with 90
        // unread; moving back by 90 puts it at 10, where the caller believes it is.
        const off_t unread = off_t(m_readEnd - m_readPos);
        m_readPos = m_readEnd = 0;
        if (::lseek(m_fd, -unread, SEEK_CUR) < 0)
            CFileException::ThrowCause(CFileException::badSeek, m_path);
    }
}

void CFile::Write(const void *buffer, UINT count)
{
    if (!IsOpen())
        CFileException::ThrowCause(CFileException::invalidFile, m_path);
    const auto *data = static_cast<const char *>(buffer);
    if (!(m_flags & typeText)) {
        WriteBuffered(data, count);
        return;
    }
    // The text "a\nb" is 3 bytes for the caller but 4 in the file, and positions and lengths count
    // the converted bytes.
    std::string converted;
    converted.reserve(count + count / 8);
    for (UINT i = 0; i < count; ++i) {
        if (data[i] == '\n')
            converted += '\r';
        converted += data[i];
    }
    WriteBuffered(converted.data(), converted.size());
}

long CFile::Seek(long offset, UINT from)
{
    if (!IsOpen())
        CFileException::ThrowCause(CFileException::invalidFile, m_path);
    // Needed for offsets from the current position: with 10 of 100 bytes read, Seek(5, current)
    // must give 15, not 105.
    SyncBuffer();
    // Any value other than current or end counts from the beginning.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(m_fd, offset, whence);
    if (pos < 0)
        CFileException::ThrowCause(CFileException::badSeek, m_path);
    return long(pos);
}

long CFile::GetPosition() const
{
    if (!IsOpen())
        CFileException::ThrowCause(CFileException::invalidFile, m_path);
    SyncBuffer();
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        CFileException::ThrowCause(CFileException::badSeek, m_path);
    return long(pos);
}

long CFile::GetLength() const
{
    if (!IsOpen())
        CFileException::ThrowCause(CFileException::invalidFile, m_path);
    // fstat sees only what has reached the file, so waiting bytes must be written before the size
    // is asked.
    SyncBuffer();
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        CFileException::ThrowOsError(errno, m_path);
    return long(st.st_size);
}

void CFile::SetLength(long newLength)
{
    if (!IsOpen())
        CFileException::ThrowCause(CFileException::invalidFile, m_path);
    // Bytes still waiting would otherwise be written after the cut and could lengthen the file
    // again.
    SyncBuffer();
    if (::ftruncate(m_fd, newLength) != 0)
        CFileException::ThrowOsError(errno, m_path);
}

void CFile::Flush()
{
    // Unlike the other operations, flushing a closed file is quietly accepted.
    if (!IsOpen())
        return;
    SyncBuffer();
    // Devices and pipes cannot be synced; that is not an error of the data written.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowOsError(errno, m_path);
}

void CFile::Release()
{
    auto &files = OpenFiles();
    // The key is not kept in the object, so the whole table is searched. Open refuses an object
    // that is already open, so there is one entry at most, and the return right after the erase
    // avoids using the invalidated iterators.
    for (auto it = files.begin(); it != files.end(); ++it) {
        auto &holders = it->second;
        for (auto h = holders.begin(); h != holders.end(); ++h) {
            if (h->file == this) {
                holders.erase(h);
                if (holders.empty())
                    files.erase(it);
                return;
            }
        }
    }
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    // Even when the last bytes cannot be written, the descriptor is closed and the share entry
    // released before the error goes on to the caller.
    try {
        SyncBuffer();
    } catch (const CFileException &) {
        Abort(); // the failed bytes are dropped already; this only closes
        throw;
    }
    const int fd = m_fd;
    // The object counts as closed before close can fail, so the destructor does not close the same
    // number again after it may have been given to another file. An interrupted close is not
    // repeated for the same reason.
    Release();
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        CFileException::ThrowOsError(errno, m_path);
}

void CFile::Abort()
{
    if (!IsOpen())
        return;
    // What was written still goes to the file, as far as the disk takes it, as if unbuffered.
    try {
        SyncBuffer();
    } catch (const CFileException &) {
    }
    Release();
    ::close(m_fd);
    m_fd = -1;
    m_pending = m_readPos = m_readEnd = 0;
}

QString CFile::GetFileName() const { return QFileInfo(m_path).fileName(); }

void CFile::Remove(const QString &fileName)
{
    if (::unlink(NativePath(fileName).constData()) != 0)
        CFileException::ThrowOsError(errno, fileName);
}

void CFile::Rename(const QString &oldName, const QString &newName)
{
    // An existing target is replaced. A move to another file system fails with EXDEV, which maps
    // to generic, and the exception names the old path in any case.
    if (::rename(NativePath(oldName).constData(), NativePath(newName).constData()) != 0)
        CFileException::ThrowOsError(errno, oldName);
}
