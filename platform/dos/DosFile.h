#pragma once
// Opening files with DOS semantics through the drive map, with share modes kept as far as the
// host allows: a file held open deny-write cannot be opened for writing through this layer, so a
// copy can never truncate its own source.
#include <cstddef>
#include <string_view>

namespace dos {

enum class Access { Read, Write, ReadWrite };
enum class Share { DenyNone, DenyWrite, DenyRead, DenyReadWrite };
enum class Disposition {
    OpenExisting,     // fails when the file does not exist
    CreateOrTruncate, // created anew or, when it exists, emptied (after the share check)
    OpenOrCreate,
};

// An open file: owns its descriptor and its share lock; move-only.
class DosFile {
public:
    DosFile() = default;
    ~DosFile();
    DosFile(DosFile &&other) noexcept;
    DosFile &operator=(DosFile &&other) noexcept;
    DosFile(const DosFile &) = delete;
    DosFile &operator=(const DosFile &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Like read(2) and write(2); -1 with errno on error.
    long Read(void *buffer, std::size_t count);
    long Write(const void *buffer, std::size_t count);
    int Close(); // 0, or -1 with errno when the close reports an error

    // Takes over an open descriptor; for OpenDosFile.
    explicit DosFile(int fd) : m_fd(fd) {}

private:
    int m_fd = -1;
};

// Opens the file a DOS path names. On failure the result is closed and errno tells why: ENOENT,
// EACCES (also for a sharing violation), EISDIR, EINVAL (a name DOS forbids, never created).
DosFile OpenDosFile(std::string_view dosPath, Access access, Share share, Disposition disposition);

} // namespace dos
