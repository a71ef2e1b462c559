/*
 * Reads bytes from memory or from a file descriptor behind one interface, each source going on
 * from where its last read ended. ReadFully makes up for short reads by asking again until the
 * count is met or a Read gives 0. A PathSource gives nothing until Open succeeds, and an Open that
 * fails leaves an earlier file in use.
 */
#include "images/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::size_t ReadFully(ByteSource &source, std::uint8_t *buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = source.Read(buffer + done, count - done);
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::size_t MemorySource::Read(void *buffer, std::size_t count)
{
    // Seek refuses positions past the end, so the subtraction cannot wrap.
    const std::size_t n = std::min(count, m_bytes.size() - m_position);
    if (n == 0)
        return 0;
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

bool MemorySource::Seek(std::uint64_t position)
{
    if (position > m_bytes.size())
        return false;
    m_position = std::size_t(position);
    return true;
}

PathSource::~PathSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

PathSource::OpenResult PathSource::Open(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return OpenResult::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenResult::NotRegular;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_length = std::uint64_t(st.st_size);
    m_failed = false;
    m_error = 0;
    return OpenResult::Opened;
}

std::size_t PathSource::Read(void *buffer, std::size_t count)
{
    if (m_fd < 0)
        return 0;
    ssize_t n;
    // A read interrupted by a signal is repeated; returned as 0, it would look like the end to
    // ReadFully.
    do
        n = ::read(m_fd, buffer, count);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        m_failed = true;
        m_error = errno;
    }
    return n > 0 ? std::size_t(n) : 0;
}

bool PathSource::Seek(std::uint64_t position)
{
    return m_fd >= 0 && position <= m_length && ::lseek(m_fd, off_t(position), SEEK_SET) >= 0;
}
