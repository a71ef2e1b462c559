#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "images/ByteSource.h"
#include "images/PictureFault.h"

// A PCX file as a plain byte stream, buffered: over a byte source, or over bytes in memory.
class PcxStream {
public:
    explicit PcxStream(ByteSource &source);
    explicit PcxStream(std::span<const std::uint8_t> bytes);
    PcxStream(const PcxStream &) = delete;
    PcxStream &operator=(const PcxStream &) = delete;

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

    ByteSource *m_source = nullptr;
    const std::uint8_t *m_memory = nullptr;
    std::uint64_t m_length = 0;
    std::vector<std::uint8_t> m_buffer;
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
// header; empty, with the reason, when the file cannot be opened or read, is not such a file, or
// its lines are not whole. A picture whose window gives a negative width comes back as header and
// colour table alone, for the size check to refuse. The path names a regular file: a pipe or a
// directory is refused without waiting on it.
PictureRead ReadPcxFile(const std::string &path);
PictureRead ReadPcx(PcxStream &stream);
