#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Where a picture file's bytes come from: an open file of the framework, a file opened by path,
// or bytes in memory. Errors of an underlying framework file pass through as it raises them.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Length() = 0;
    // Reads up to count bytes at the current position, gives how many came (0 at the end).
    virtual std::size_t Read(void *buffer, std::size_t count) = 0;
    // False when the position cannot be reached.
    virtual bool Seek(std::uint64_t position) = 0;
};

// Reads until count bytes came or the source has no more; gives how many came.
std::size_t ReadFully(ByteSource &source, std::uint8_t *buffer, std::size_t count);

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::uint64_t Length() override { return m_bytes.size(); }
    std::size_t Read(void *buffer, std::size_t count) override;
    bool Seek(std::uint64_t position) override;

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// A regular file opened by its path for reading. Opening does not wait for a writer when the path
// names a pipe, and anything but a regular file is refused.
class PathSource : public ByteSource {
public:
    PathSource() = default;
    PathSource(const PathSource &) = delete;
    PathSource &operator=(const PathSource &) = delete;
    ~PathSource() override;

    enum class OpenResult { Opened, CannotOpen, NotRegular };
    OpenResult Open(const std::string &path);

    std::uint64_t Length() override { return m_length; }
    std::size_t Read(void *buffer, std::size_t count) override;
    bool Seek(std::uint64_t position) override;
    // Whether the last Read stopped on an error rather than the end of the file, and its errno.
    bool Failed() const { return m_failed; }
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    std::uint64_t m_length = 0;
    bool m_failed = false;
    int m_error = 0;
};
