#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <QRectF>

class QPainter;

namespace gdi {

class DevicePixelCache;

// The drawing calls for a DIB handed over as its header (with masks and colour table) and its
// rows, as the Windows calls take them. Both header kinds; 1, 4, 8, 16, 24 and 32 bits;
// uncompressed, RLE8, RLE4 and bit fields. Only the part of the destination the painter can
// reach (its device, the exposed area and its clip) is drawn, straight from the rows where Qt
// has their format and through a converted band of only those rows where it has not. Rows the
// span does not hold are not drawn; nothing outside the two spans is read.
// Colours come from the DIB's own colour table (DIB_RGB_COLORS); stretching takes the nearest
// pixel (COLORONCOLOR).

// Source x from the left, source y counted from the bottom line of a bottom-up DIB; the rows
// begin at scan line startScan and numScans of them are given. Gives numScans, or 0 when the
// header is not one the call accepts. Given a cache, the device pixels painted at a whole zoom
// are kept in it and copied from it when the same area is painted again.
int SetDIBitsToDevice(QPainter &painter, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      unsigned startScan, unsigned numScans, std::span<const std::uint8_t> bits,
                      std::span<const std::uint8_t> info, DevicePixelCache *cache = nullptr);

// Source rectangle with ySrc counted from the bottom line, as for SetDIBitsToDevice. Gives the
// number of source lines, or 0 when the header is refused or a size is not positive.
int StretchDIBits(QPainter &painter, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info,
                  DevicePixelCache *cache = nullptr);

// Picture lines [top, top + rows) counted from the top line, columns [left, left + width), as
// opaque 0xFFRRGGBB into out, line k at out + k * stride; pixels outside the picture or on lines
// the rows do not hold are left as they are. False when the header is refused.
bool ReadDibPixels(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits, int left, int top, int width,
                   int rows, std::uint32_t *out, std::size_t stride);

// The area the painter can change, in its logical coordinates: the device, narrowed to the
// exposed area of a widget being painted and to the painter's clip.
QRectF PaintableArea(const QPainter &painter);

} // namespace gdi
