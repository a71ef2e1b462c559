/*
 * Decodes a PCX file into a packed bottom-up picture. A stream serves bytes from memory or through
 * a refilled buffer over a source; runs are read from it one unit at a time and expanded line by
 * line into the block. The header is checked and the least possible data length compared with the
 * file before the block is allocated. The stream must stand at byte 0 when decoding starts, and
 * the palette is fetched from the file's end before the lines, which needs a seek back to byte
 * 128.
 */
#include "images/PcxReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteBytes = 768;

std::int16_t S16(const std::uint8_t *p) { return std::int16_t(std::uint16_t(p[0] | (p[1] << 8))); }

void Put16(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void Put32(std::uint8_t *p, std::uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// Fewest encoded bytes a line of `bytes` decoded bytes can take: a unit gives at most 63.
std::uint64_t FewestBytesPerLine(std::uint64_t bytes) { return (bytes + 62) / 63; }

} // namespace

PcxStream::PcxStream(ByteSource &source) : m_source(&source), m_length(source.Length()) {}

// A null span pointer is replaced by that of an empty literal, because a non-null m_memory is what
// tells Seek that the stream is in memory. With m_source left null, Fill then reports the end.
PcxStream::PcxStream(std::span<const std::uint8_t> bytes)
    : m_memory(bytes.data() != nullptr ? bytes.data() : reinterpret_cast<const std::uint8_t *>("")),
      m_length(bytes.size())
{
    m_next = m_memory;
    m_end = m_memory + bytes.size();
}

// Called only when m_next has reached m_end, as it overwrites the buffer. False means either the
// end of the data or a failed read; ReadPcxFile tells the two apart afterwards.
bool PcxStream::Fill()
{
    if (m_source == nullptr)
        return false;
    m_buffer.resize(kBufferSize);
    const std::size_t n = m_source->Read(m_buffer.data(), m_buffer.size());
    if (n == 0)
        return false;
    m_next = m_buffer.data();
    m_end = m_next + n;
    return true;
}

// Returns fewer bytes than asked only when Fill gives no more, so callers compare the count.
std::size_t PcxStream::Read(std::uint8_t *buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        if (m_next == m_end && !Fill())
            break;
        const std::size_t n = std::min<std::size_t>(count - done, std::size_t(m_end - m_next));
        std::memcpy(buffer + done, m_next, n);
        m_next += n;
        done += n;
    }
    return done;
}

bool PcxStream::Seek(std::uint64_t position)
{
    if (position > m_length)
        return false;
    if (m_memory != nullptr) {
        m_next = m_memory + position;
        return true;
    }
    if (!m_source->Seek(position))
        return false;
    // Empties the window so that the next read refills from the new position instead of serving
    // bytes buffered from the old one.
    m_next = m_end = nullptr;
    return true;
}

std::optional<PcxRun> ReadPcxRun(PcxStream &stream)
{
    const auto first = stream.Get();
    if (!first)
        return std::nullopt;
    // Without both top bits set the byte is a value of its own. Otherwise the low six bits are a
    // count and the next byte the value: C5 07 gives 7 five times, while a single C5 has to be
    // written as C1 C5.
    if ((*first & 0xC0) != 0xC0)
        return PcxRun{*first, 1};
    const auto value = stream.Get();
    if (!value)
        return std::nullopt;
    // The count may be 0 (first byte C0); such a unit uses two bytes of input and adds nothing to
    // the line.
    return PcxRun{*value, std::uint8_t(*first & 0x3F)};
}

bool ReadPcxPalette(PcxStream &stream, std::uint8_t *colorTable)
{
    if (stream.Length() < kPaletteBytes || !stream.Seek(stream.Length() - kPaletteBytes))
        return false;
    std::uint8_t rgb[kPaletteBytes];
    if (stream.Read(rgb, kPaletteBytes) != kPaletteBytes)
        return false;
    // The file stores red, green, blue; an RGBQUAD holds blue, green, red and a zero byte.
    for (std::size_t i = 0; i < 256; ++i) {
        colorTable[4 * i] = rgb[3 * i + 2];
        colorTable[4 * i + 1] = rgb[3 * i + 1];
        colorTable[4 * i + 2] = rgb[3 * i];
        colorTable[4 * i + 3] = 0;
    }
    return stream.Seek(kHeaderSize);
}

namespace {

// Decodes one line of bytesPerLine bytes into row (rowBytes long: the line is cut or zero-filled
// to it). The data may end, or a run reach past the line.
PictureFault DecodeLine(PcxStream &stream, std::uint8_t *row, std::uint32_t bytesPerLine, std::uint32_t rowBytes)
{
    std::uint32_t total = 0;
    while (total < bytesPerLine) {
        const auto run = ReadPcxRun(stream);
        if (!run)
            return PictureFault::PcxDataEnds;
        // Runs must end exactly at the line's end: with 98 of 100 bytes decoded, a run of 3 is
        // refused.
        if (total + run->count > bytesPerLine)
            return PictureFault::PcxRunPastLine;
        // Bytes beyond rowBytes are still decoded, to reach the next line, but not stored.
        if (total < rowBytes)
            std::memset(row + total, run->value, std::min<std::uint32_t>(run->count, rowBytes - total));
        total += run->count;
    }
    if (bytesPerLine < rowBytes)
        std::memset(row + bytesPerLine, 0, rowBytes - bytesPerLine);
    return PictureFault::None;
}

} // namespace

PictureRead ReadPcx(PcxStream &stream)
{
    using F = PictureFault;
    std::uint8_t h[kHeaderSize];
    // The length first: nothing is read from a file too short to hold the header.
    if (stream.Length() < kHeaderSize || stream.Read(h, kHeaderSize) != kHeaderSize)
        return PictureRead::Failed(F::TooShort);
    const std::uint8_t bits = h[3];
    const std::uint8_t planes = h[65];
    if (bits != 1 && bits != 8)
        return PictureRead::Failed(F::PcxBitsPerPixel);
    if (planes > 1)
        return PictureRead::Failed(F::PcxPlanes);
    // The window's corners are inclusive, so 0 to 639 gives 640. The result wraps to 16 bits: 0 to
    // 32767 gives -32768, which the height check refuses but the width keeps as a picture without
    // rows.
    const std::int32_t width = std::int16_t(S16(h + 8) - S16(h + 4) + 1);
    const std::int32_t height = std::int16_t(S16(h + 10) - S16(h + 6) + 1);
    const std::int32_t bytesPerLine = S16(h + 66);
    if (height <= 0 || bytesPerLine <= 0)
        return PictureRead::Failed(F::PcxWindow);
    // Four bytes for each of the 2^bits colours: 8 bytes for 1 bit, 1024 for 8 bits.
    const std::uint32_t tableSize = 1u << (bits + 2);
    const bool hasRows = width >= 0;
    const std::uint32_t needed = hasRows ? (std::uint32_t(width) * bits + 7) / 8 : 0;
    if (std::uint32_t(bytesPerLine) < needed)
        return PictureRead::Failed(F::PcxLineTooShort);
    const std::uint32_t rowBytes = hasRows ? std::uint32_t(PackedDibRowBytes(width, bits)) : 0;
    // Stops a small file from claiming a huge block. A line of 640 bytes takes at least 11 encoded
    // bytes, so 480 lines need 5280 after the header. The subtraction can't wrap, as the length
    // was checked above.
    if (hasRows &&
        stream.Length() - kHeaderSize < std::uint64_t(height) * FewestBytesPerLine(std::uint32_t(bytesPerLine)))
        return PictureRead::Failed(F::PcxDataEnds); // too short to hold the lines
    const std::uint64_t size = 40 + tableSize + std::uint64_t(height) * rowBytes;
    // Can stay uninitialised because the header, the colour table and each row are written in full
    // below; DecodeLine zero-fills the padding.
    PackedDib dib = PackedDib::Allocate(size, PackedDib::Fill::Uninitialised);
    if (dib.IsEmpty())
        return PictureRead::Failed(F::NoMemory);
    std::uint8_t *block = dib.Data();
    std::memset(block, 0, 40);
    Put32(block, 40);
    Put32(block + 4, std::uint32_t(width));
    Put32(block + 8, std::uint32_t(height));
    Put16(block + 12, 1);
    Put16(block + 14, bits);
    if (bits == 8) {
        // Also puts the stream back at byte 128. The 1-bit branch needs no seek, since reading the
        // header left it there.
        if (!ReadPcxPalette(stream, block + 40))
            return PictureRead::Failed(F::PcxNoPalette);
    } else {
        static const std::uint8_t blackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
        std::memcpy(block + 40, blackWhite, sizeof blackWhite);
    }
    if (hasRows) {
        // The file's first line is the picture's top line: the last row of the block.
        std::uint8_t *rows = block + 40 + tableSize;
        for (std::int32_t line = 0; line < height; ++line) {
            const F fault = DecodeLine(stream, rows + std::size_t(height - 1 - line) * rowBytes,
                                       std::uint32_t(bytesPerLine), rowBytes);
            if (fault != F::None)
                return PictureRead::Failed(fault);
        }
    }
    return {std::move(dib), F::None};
}

PictureRead ReadPcxFile(const std::string &path)
{
    PathSource source;
    switch (source.Open(path)) {
    case PathSource::OpenResult::Opened:
        break;
    case PathSource::OpenResult::CannotOpen:
        return PictureRead::Failed(PictureFault::CannotOpen);
    case PathSource::OpenResult::NotRegular:
        return PictureRead::Failed(PictureFault::NotRegularFile);
    }
    PcxStream stream(source);
    PictureRead read = ReadPcx(stream);
    // A failed read looks like data that ends early to the decoder, so the source's own error
    // replaces that fault.
    if (!read.Ok() && source.Failed())
        return PictureRead::Failed(PictureFault::ReadError, source.Error());
    return read;
}
