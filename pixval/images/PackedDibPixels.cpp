/*
 * Copies a rectangle of a packed picture out as 32-bit pixels, and finds a marker near a click
 * from such a copy. The first function splits the block at its bits offset into header with colour
 * table and rows, after checking sizes, and passes both to the GDI reader. The second narrows the
 * work to a search area around the click and hands the copied pixels to the marker search.
 */
#include "images/PackedDibPixels.h"

#include "core/AxisCalibration.h"
#include "gdi/DibFormat.h"
#include "gdi/DibPainter.h"

#include <algorithm>

PicturePixels PackedDibPixels(const PackedDib &dib, PixelRect area)
{
    PicturePixels out;
    if (dib.Size() < 4)
        return out;
    const std::uint32_t headerSize = gdi::ReadU32(dib.Data());
    if (dib.Size() < (headerSize == kBitmapInfoHeaderSize ? kBitmapInfoHeaderSize : kBitmapCoreHeaderSize))
        return out;
    const std::uint32_t offset = PackedDibBitsOffset(dib.Data());
    if (offset > dib.Size())
        return out;
    const std::int64_t width = PackedDibWidth(dib.Data());
    // Widened to 64 bits before abs, since the lowest 32-bit value has no positive counterpart.
    const std::int64_t height = std::abs(std::int64_t(PackedDibHeight(dib.Data())));
    const std::int64_t left = std::clamp<std::int64_t>(area.left, 0, width);
    const std::int64_t top = std::clamp<std::int64_t>(area.top, 0, height);
    // The sum is taken in 64 bits so it can't overflow, and the lower bound is left, so the width
    // never goes negative. With a 100-pixel picture, left 90 and width 20 give right 100 and 10
    // columns.
    const std::int64_t right = std::clamp<std::int64_t>(std::int64_t(area.left) + area.width, left, width);
    const std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t(area.top) + area.height, top, height);
    const PixelRect inside{int(left), int(top), int(right - left), int(bottom - top)};
    if (inside.width == 0 || inside.height == 0)
        return out;
    std::vector<std::uint32_t> rgb(std::size_t(inside.width) * std::size_t(inside.height), 0xFFFFFFFFu);
    const auto bytes = dib.Bytes();
    // The result is filled only after a successful read, so a failed one still returns it empty.
    if (!gdi::ReadDibPixels(bytes.first(offset), bytes.subspan(offset), inside.left, inside.top, inside.width,
                            inside.height, rgb.data(), std::size_t(inside.width)))
        return out;
    out.area = inside;
    out.rgb = std::move(rgb);
    return out;
}

std::optional<PixelPointF> SnapToPictureMarker(const PackedDib &dib, PixelPointF click, double reach)
{
    if (dib.Size() < kBitmapCoreHeaderSize)
        return std::nullopt;
    const PixelPoint at = WholePixel(click);
    const int width = int(std::clamp<std::int64_t>(PackedDibWidth(dib.Data()), 0, 1 << 30));
    const int height = int(std::clamp<std::int64_t>(std::abs(std::int64_t(PackedDibHeight(dib.Data()))), 0, 1 << 30));
    return SnapToMarker(PackedDibPixels(dib, MarkerSearchArea(at, width, height)), click, reach);
}
