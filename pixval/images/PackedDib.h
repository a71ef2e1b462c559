#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "gdi/DibRect.h"

class CPalette;

// A picture in memory: one contiguous block holding a bitmap header, its colour table and the
// pixel rows bottom-up, as a bitmap file holds them after its 14-byte file header. The block is
// owned and move-only; the empty block stands for "no picture". Allocate plays GlobalAlloc's
// role and Size GlobalSize's: a block may be longer than the bitmap it holds.
class PackedDib {
public:
    enum class Fill { Zero, Uninitialised };

    PackedDib() noexcept = default;
    PackedDib(const PackedDib &) = delete;
    PackedDib &operator=(const PackedDib &) = delete;
    PackedDib(PackedDib &&other) noexcept;
    PackedDib &operator=(PackedDib &&other) noexcept;
    ~PackedDib() = default;

    // A block of size bytes, empty when the memory cannot be had or size is 0.
    static PackedDib Allocate(std::size_t size, Fill fill = Fill::Zero);

    bool IsEmpty() const noexcept { return m_size == 0; }
    explicit operator bool() const noexcept { return !IsEmpty(); }
    std::size_t Size() const noexcept { return m_size; }
    std::uint8_t *Data() noexcept { return m_bytes.get(); }
    const std::uint8_t *Data() const noexcept { return m_bytes.get(); }
    std::span<std::uint8_t> Bytes() noexcept { return {m_bytes.get(), m_size}; }
    std::span<const std::uint8_t> Bytes() const noexcept { return {m_bytes.get(), m_size}; }

    // Frees the block (GlobalFree's role).
    void Reset() noexcept;

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
};

// Header sizes: exactly 40 in the first field means the info header; any other value means the
// 12-byte core header.
inline constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
inline constexpr std::uint32_t kBitmapCoreHeaderSize = 12;

// The header operations take the block's first byte. The block must hold at least the header
// kind it starts with (40 bytes for the info header, 12 for the core header); CheckPicture
// guarantees that for every picture the document keeps.
std::int32_t PackedDibWidth(const std::uint8_t *header);
std::int32_t PackedDibHeight(const std::uint8_t *header);
std::uint16_t PackedDibColorCount(const std::uint8_t *header);
std::uint16_t PackedDibColorTableSize(const std::uint8_t *header);
const std::uint8_t *PackedDibBits(const std::uint8_t *header);
std::uint8_t *PackedDibBits(std::uint8_t *header);
// Offset of the rows from the block's first byte: header size (low 16 bits) + colour table.
std::uint32_t PackedDibBitsOffset(const std::uint8_t *header);
std::uint16_t PackedDibBitCount(const std::uint8_t *header);
bool PackedDibIsInfoHeader(const std::uint8_t *header);
// ((width * bits + 31) / 32) * 4 in 32-bit arithmetic.
std::int32_t PackedDibRowBytes(std::int32_t width, std::uint16_t bitsPerPixel);

// Creates the palette from the picture's colour table into a palette object that holds none yet.
// False for the empty block, a picture without a colour table, or no palette made.
bool CreatePackedDibPalette(const PackedDib &dib, CPalette &palette);

// A new block with the same size and bytes; empty when the source is empty or memory runs out.
PackedDib DuplicatePackedDib(const PackedDib &dib);
