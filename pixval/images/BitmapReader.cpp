#include "images/BitmapReader.h"

#include "gdi/DibFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// The largest header (124 bytes) with 16 bytes of masks behind it.
constexpr std::size_t kLongestHeader = 140;

// Where the header, masks and colour table end, when the header is one the block can describe.
std::optional<std::uint32_t> TableEnd(const std::vector<std::uint8_t> &prefix)
{
    if (prefix.size() < 4)
        return std::nullopt;
    const std::uint32_t size = gdi::ReadU32(prefix.data());
    if (size == kBitmapCoreHeaderSize ? prefix.size() < 12
                                      : prefix.size() < std::max<std::size_t>(40, size) ||
                                            !gdi::IsInfoHeaderKind(size, gdi::ReadU32(prefix.data() + 16)))
        return std::nullopt;
    return PackedDibBitsOffset(prefix.data());
}

// The gap between the colour table and the rows that the file's offset asks for, when the
// offset lies behind the table and the rows fit in the file from there.
std::uint64_t Gap(const std::vector<std::uint8_t> &head, std::uint32_t tableEnd, std::uint32_t offBits,
                  std::uint64_t rest)
{
    if (offBits < kFileHeaderSize || offBits - kFileHeaderSize <= tableEnd || offBits - kFileHeaderSize >= rest)
        return 0;
    const auto format = gdi::ParseDibFormat(std::span<const std::uint8_t>(head.data(), tableEnd));
    if (!format || format->bitsOffset != tableEnd)
        return 0;
    const std::uint64_t rowsAt = offBits - kFileHeaderSize;
    if (!format->IsRle() && rowsAt + format->ImageBytes() > rest)
        return 0;
    return rowsAt - tableEnd;
}

} // namespace

PictureRead ReadBitmap(ByteSource &source)
{
    const std::uint64_t length = source.Length();
    std::uint8_t fileHeader[kFileHeaderSize];
    // The length first: a pipe or device has none, and reading it could wait for ever.
    if (length < kFileHeaderSize || ReadFully(source, fileHeader, kFileHeaderSize) < kFileHeaderSize)
        return PictureRead::Failed(PictureFault::TooShort);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return PictureRead::Failed(PictureFault::NotBitmap);
    if (length > std::numeric_limits<std::uint32_t>::max())
        return PictureRead::Failed(PictureFault::TooLarge);
    const std::uint64_t rest = length - kFileHeaderSize;

    // The header and its colour table come first, into a small buffer, to learn where the rows go.
    std::vector<std::uint8_t> head(std::min<std::uint64_t>(rest, kLongestHeader));
    if (ReadFully(source, head.data(), head.size()) != head.size())
        return PictureRead::Failed(PictureFault::CutShort);
    const auto tableEnd = TableEnd(head);
    if (tableEnd && *tableEnd > head.size() && *tableEnd <= rest) {
        const std::size_t had = head.size();
        head.resize(*tableEnd);
        if (ReadFully(source, head.data() + had, head.size() - had) != head.size() - had)
            return PictureRead::Failed(PictureFault::CutShort);
    }
    const std::uint64_t gap = tableEnd ? Gap(head, *tableEnd, gdi::ReadU32(fileHeader + 10), rest) : 0;
    if (gap > 0) {
        head.resize(*tableEnd);
        if (!source.Seek(kFileHeaderSize + *tableEnd + gap))
            return PictureRead::Failed(PictureFault::CutShort);
    }

    const std::uint64_t content = rest - gap;
    PackedDib dib = PackedDib::Allocate(content + kFileHeaderSize, PackedDib::Fill::Uninitialised);
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    if (!head.empty())
        std::memcpy(dib.Data(), head.data(), head.size());
    const std::size_t remaining = content - head.size();
    if (ReadFully(source, dib.Data() + head.size(), remaining) != remaining)
        return PictureRead::Failed(PictureFault::CutShort);
    std::memset(dib.Data() + content, 0, kFileHeaderSize);
    return {std::move(dib), PictureFault::None};
}

PictureRead ReadBitmapBytes(std::span<const std::uint8_t> file)
{
    MemorySource source(file);
    return ReadBitmap(source);
}
