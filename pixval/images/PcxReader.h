#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "images/PackedDib.h"

// A PCX file as a plain byte stream, buffered: from a file opened by path, or from bytes.
class PcxStream {
public:
    PcxStream() = default;
    explicit PcxStream(std::span<const std::uint8_t> bytes);
    PcxStream(const PcxStream &) = delete;
    PcxStream &operator=(const PcxStream &) = delete;
    ~PcxStream();

    bool Open(const std::string &path);
    bool IsOpen() const { return m_fd >= 0 || m_memory != nullptr; }
    std::uint64_t Length() const { return m_length; }
    // A byte, or nothing at the end of the file.
    std::optional<std::uint8_t> Get()
    {
        if (m_next == m_end && !Fill())
            return std::nullopt;
        return *m_next++;
    }
    std::size_t Read(std::uint8_t *buffer, std::size_t count);
    bool Seek(std::uint64_t position);

private:
    bool Fill();

    int m_fd = -1;
    const std::uint8_t *m_memory = nullptr;
    std::uint64_t m_length = 0;
    std::uint64_t m_filePosition = 0; // of the byte behind the buffer
    std::uint8_t *m_buffer = nullptr;
    const std::uint8_t *m_next = nullptr;
    const std::uint8_t *m_end = nullptr;
};

// One unit of the encoding: a value and how many times it repeats (0 to 63).
struct PcxRun {
    std::uint8_t value = 0;
    std::uint8_t count = 0;
};

// Reads one unit; nothing at the end of the file.
std::optional<PcxRun> ReadPcxRun(PcxStream &stream);

// Fills 256 RGBQUADs (1024 bytes) from the file's last 768 bytes and leaves the stream at byte
// 128, where the encoded lines begin. False when the file is too short for a palette.
bool ReadPcxPalette(PcxStream &stream, std::uint8_t *colorTable);

// Decodes a PCX file with one plane of 1 or 8 bits into a bottom-up picture with a 40-byte
// header; empty when the file cannot be opened, is not such a file, or its lines are not whole.
// A picture whose window gives a negative width comes back as header and colour table alone, for
// the size check to refuse.
PackedDib ReadPcxFile(const std::string &path);
PackedDib ReadPcx(PcxStream &stream);
