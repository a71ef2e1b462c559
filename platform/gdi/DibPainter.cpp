/*
 * Paints DIB pixels through a QPainter and copies them out as 32-bit colours. The two drawing
 * calls parse the header, gather the caller's spans in a Source and turn a source position counted
 * from the bottom into lines counted from the top. Draw clips to the reachable area and the rows
 * present, then takes one of three paths: device pixels for whole-number zooms, point sampling for
 * shrinking, or bands drawn by Qt. MakeBand serves the last two and ReadDibPixels. Sources, and
 * some bands, point into the caller's memory, so the spans must outlive the work.
 */
#include "gdi/DibPainter.h"

#include "gdi/DevicePixelCache.h"
#include "gdi/DevicePixels.h"
#include "gdi/DibFormat.h"
#include "gdi/DibRowSource.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace gdi {

namespace {

// A band of the picture ready to draw: `image` holds the lines [top, top + height) of the
// picture counted from its top line, columns [left, left + width); flipped when its first row is
// the band's bottom line (rows as a bottom-up DIB stores them).
struct Band {
    // Does not own its pixels: they lie in storage or directly in the caller's bits.
    QImage image;
    bool flipped = false;
    // Empty when the rows are wrapped in place. Moving a Band keeps this buffer's address and so
    // the image valid; a copied Band would have an image still pointing into the old one's
    // storage. The 32-bit elements give the rows the 4-byte alignment QImage needs.
    std::vector<std::uint32_t> storage;
};

// Holds a reference and two views, so the format and both buffers must live longer than it does.
struct Source {
    const DibFormat &f;
    std::span<const std::uint8_t> info;
    std::span<const std::uint8_t> bits;
    std::uint32_t firstMemoryRow; // the memory row bits begins with
    std::uint32_t rowsHeld;       // memory rows [firstMemoryRow, firstMemoryRow + rowsHeld) are present
};

std::uint32_t Height(const DibFormat &f) { return f.AbsHeight(); }

// The memory row that holds picture line t (counted from the top).
std::uint64_t MemoryRow(const DibFormat &f, std::uint64_t t) { return f.height < 0 ? t : Height(f) - 1 - t; }

// Entries past the stored table come out opaque black, so an index the file gives no colour for
// still draws.
QList<QRgb> ColorTable(const Source &s, int entries)
{
    QList<QRgb> table(entries);
    ReadColorTable(s.info, s.f, table.data(), std::size_t(entries));
    return table;
}

bool IsMask(const ChannelMask &m, std::uint32_t mask) { return m.mask == mask; }

// Wrap means Qt can read the stored rows as they are; the other kinds are converted into the
// band's storage.
enum class Kind { Wrap, Unpack4, Rle, Masks32, Masks16 };

struct Plan {
    Kind kind = Kind::Wrap;
    QImage::Format format = QImage::Format_Invalid;
};

Plan PlanFor(const DibFormat &f)
{
    if (f.IsRle())
        return {Kind::Rle, QImage::Format_Indexed8};
    switch (f.bitCount) {
    case 1:
        return {Kind::Wrap, QImage::Format_Mono};
    case 4:
        return {Kind::Unpack4, QImage::Format_Indexed8};
    case 8:
        return {Kind::Wrap, QImage::Format_Indexed8};
    case 16:
        // The two mask layouts Qt has a matching format for skip the conversion; other 16-bit
        // masks are scaled pixel by pixel. The alpha mask plays no part in the choice.
        if (IsMask(f.red, 0x7C00) && IsMask(f.green, 0x03E0) && IsMask(f.blue, 0x001F))
            return {Kind::Wrap, QImage::Format_RGB555};
        if (IsMask(f.red, 0xF800) && IsMask(f.green, 0x07E0) && IsMask(f.blue, 0x001F))
            return {Kind::Wrap, QImage::Format_RGB16};
        return {Kind::Masks16, QImage::Format_RGB32};
    case 24:
        return {Kind::Wrap, QImage::Format_BGR888};
    // Reached for 32 bits, the one depth left that the parser lets through. The result is opaque,
    // as ConvertMasks replaces the top byte.
    default:
        return {Kind::Masks32, QImage::Format_RGB32};
    }
}

// The rows of the band in memory order: rows [first, first + count) of memory.
const std::uint8_t *RowPointer(const Source &s, std::uint64_t memoryRow)
{
    // For uncompressed rows only. The subtraction is unsigned, so memoryRow must not lie before
    // firstMemoryRow; callers ensure this by clipping to HeldLines. With rows of 16 bytes starting
    // at row 10, row 12 lies at byte 32.
    return s.bits.data() + (memoryRow - s.firstMemoryRow) * s.f.rowBytes;
}

void ConvertMasks(const Source &s, const Plan &plan, std::uint64_t firstRow, std::uint32_t rows, std::uint32_t left,
                  std::uint32_t width, Band &band)
{
    band.storage.assign(std::size_t(width) * rows, 0);
    const DibFormat &f = s.f;
    // No masks means BI_RGB, where the low 24 bits already have the order RGB32 wants and only the
    // top byte must be set.
    const bool plain32 = f.bitCount == 32 && IsMask(f.red, 0) && IsMask(f.green, 0) && IsMask(f.blue, 0);
    for (std::uint32_t k = 0; k < rows; ++k) {
        const std::uint8_t *row = RowPointer(s, firstRow + k);
        std::uint32_t *out = band.storage.data() + std::size_t(k) * width;
        for (std::uint32_t i = 0; i < width; ++i) {
            const std::uint32_t x = left + i;
            if (plain32) {
                out[i] = 0xFF000000u | (ReadU32(row + 4 * std::size_t(x)) & 0xFFFFFFu);
                continue;
            }
            const std::uint32_t px =
                plan.kind == Kind::Masks16 ? ReadU16(row + 2 * std::size_t(x)) : ReadU32(row + 4 * std::size_t(x));
            // Masking and shifting brings the channel down to its own range before scaling: under
            // mask 0x07E0 a full green becomes 63 with 6 bits. An absent channel passes value 0
            // with 0 bits.
            const std::uint8_t r = ScaleChannel((px & f.red.mask) >> f.red.shift, f.red.bits);
            const std::uint8_t g = ScaleChannel((px & f.green.mask) >> f.green.shift, f.green.bits);
            const std::uint8_t b = ScaleChannel((px & f.blue.mask) >> f.blue.shift, f.blue.bits);
            out[i] = 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
        }
    }
    band.image = QImage(reinterpret_cast<const uchar *>(band.storage.data()), int(width), int(rows), int(width * 4),
                        QImage::Format_RGB32);
}

void Unpack4(const Source &s, std::uint64_t firstRow, std::uint32_t rows, std::uint32_t left, std::uint32_t width,
             Band &band)
{
    // QImage rows of this format are kept on 4-byte strides: a width of 5 takes 8 bytes.
    const std::size_t stride = (std::size_t(width) + 3) & ~std::size_t(3);
    band.storage.assign((stride * rows + 3) / 4, 0);
    auto *bytes = reinterpret_cast<std::uint8_t *>(band.storage.data());
    for (std::uint32_t k = 0; k < rows; ++k) {
        const std::uint8_t *row = RowPointer(s, firstRow + k);
        std::uint8_t *out = bytes + stride * k;
        for (std::uint32_t i = 0; i < width; ++i) {
            const std::uint32_t x = left + i;
            // The nibble is chosen by the picture column, not the band column, so a band with an
            // odd left starts in the low half of a byte.
            out[i] = (x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4;
        }
    }
    band.image = QImage(bytes, int(width), int(rows), int(stride), QImage::Format_Indexed8);
    band.image.setColorTable(ColorTable(s, 256));
}

void DecodeRle(const Source &s, std::uint64_t firstRow, std::uint32_t rows, std::uint32_t left, std::uint32_t width,
               Band &band)
{
    const std::size_t stride = (std::size_t(width) + 3) & ~std::size_t(3);
    band.storage.assign((stride * rows + 3) / 4, 0);
    auto *bytes = reinterpret_cast<std::uint8_t *>(band.storage.data());
    std::vector<std::uint8_t> decoded(std::size_t(width) * rows);
    // The stream is walked from its beginning for each band, so firstRow counts from the first row
    // of bits. The result is ignored on purpose of drawing: a stream cut short still shows the
    // rows decoded so far, the rest in colour 0.
    DecodeRleRows(s.bits, s.f, std::uint32_t(firstRow), rows, left, width, decoded.data());
    // The decoder packs rows at exactly `width` bytes, so they are spread out to the padded stride
    // here.
    for (std::uint32_t k = 0; k < rows; ++k)
        std::memcpy(bytes + stride * k, decoded.data() + std::size_t(width) * k, width);
    band.image = QImage(bytes, int(width), int(rows), int(stride), QImage::Format_Indexed8);
    band.image.setColorTable(ColorTable(s, 256));
}

// Wraps the rows in place when the image Qt builds over them stays inside the span, else
// copies just the band's bytes.
void Wrap(const Source &s, const Plan &plan, std::uint64_t firstRow, std::uint32_t rows, std::uint32_t &left,
          std::uint32_t &width, Band &band)
{
    const std::uint32_t bpp = s.f.bitCount;
    // Start on a 32-bit boundary so the wrapped rows stay aligned as QImage requires: 24-bit
    // pixels meet one every 4 pixels, the others every 32 / bits pixels.
    const std::uint32_t step = bpp == 24 ? 4 : std::max<std::uint32_t>(1, 32 / bpp);
    // At 24 bits, left 5 moves back to 4, byte 12 of the row, and the band grows by one column. At
    // 1 bit, left 37 moves back to 32, byte 4, and it grows by five.
    const std::uint32_t start = left - left % step;
    const std::size_t byteOffset = std::size_t(start) * bpp / 8;
    const std::uint32_t wrappedWidth = left + width - start;
    const std::size_t rowBytes = std::size_t(s.f.rowBytes);
    const std::uint8_t *first = RowPointer(s, firstRow) + byteOffset;
    // The image spans whole strides counted from `first`, which lies byteOffset into its row. For
    // the last row in the data that would reach past the end by byteOffset, so such a band is
    // copied instead.
    const std::size_t endOffset = std::size_t(first - s.bits.data()) + rowBytes * rows;
    const bool aligned = reinterpret_cast<std::uintptr_t>(first) % 4 == 0;
    if (aligned && endOffset <= s.bits.size()) {
        band.image = QImage(first, int(wrappedWidth), int(rows), qsizetype(rowBytes), plan.format);
    } else {
        // Copies just the bytes that hold wanted pixels, which end within the row even when a full
        // stride from `first` would not.
        const std::size_t usedBytes = (std::size_t(wrappedWidth) * bpp + 7) / 8;
        const std::size_t stride = (usedBytes + 3) & ~std::size_t(3);
        band.storage.assign((stride * rows + 3) / 4, 0);
        auto *bytes = reinterpret_cast<std::uint8_t *>(band.storage.data());
        for (std::uint32_t k = 0; k < rows; ++k)
            std::memcpy(bytes + stride * k, first + rowBytes * k, usedBytes);
        band.image = QImage(bytes, int(wrappedWidth), int(rows), qsizetype(stride), plan.format);
    }
    if (plan.format == QImage::Format_Indexed8 || plan.format == QImage::Format_Mono)
        band.image.setColorTable(ColorTable(s, 1 << bpp));
    // The caller has to place the band by its widened left edge, or the picture would shift
    // sideways.
    left = start;
    width = wrappedWidth;
}

// Makes the band of picture lines [top, top + rows), columns [left, left + width). May widen the
// band to the left (left and width are updated).
Band MakeBand(const Source &s, std::uint32_t top, std::uint32_t rows, std::uint32_t &left, std::uint32_t &width)
{
    Band band;
    const Plan plan = PlanFor(s.f);
    const bool bottomUp = s.f.height >= 0;
    const std::uint64_t firstRow = bottomUp ? MemoryRow(s.f, top + rows - 1) : top;
    band.flipped = bottomUp;
    switch (plan.kind) {
    case Kind::Wrap:
        Wrap(s, plan, firstRow, rows, left, width, band);
        break;
    case Kind::Unpack4:
        Unpack4(s, firstRow, rows, left, width, band);
        break;
    case Kind::Rle:
        DecodeRle(s, firstRow, rows, left, width, band);
        break;
    case Kind::Masks16:
    case Kind::Masks32:
        ConvertMasks(s, plan, firstRow, rows, left, width, band);
        break;
    }
    return band;
}

// Picture lines (from the top) that the source holds.
void HeldLines(const Source &s, std::uint64_t &from, std::uint64_t &to)
{
    const std::uint64_t h = Height(s.f);
    const std::uint64_t rowsEnd = std::min<std::uint64_t>(h, std::uint64_t(s.firstMemoryRow) + s.rowsHeld);
    if (s.f.height < 0) {
        from = s.firstMemoryRow;
        to = rowsEnd;
    } else {
        from = h - rowsEnd;
        to = h - std::min<std::uint64_t>(h, s.firstMemoryRow);
    }
}

void DrawBand(QPainter &painter, const QRectF &dest, const QRect &source, double sx, double sy, const Band &band,
              std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows)
{
    // sx and sy are source pixels per destination pixel, hence the division. The band is placed
    // relative to the unclipped source and dest, so neighbouring bands meet at the same edge.
    const QRectF target(dest.left() + (double(left) - source.left()) / sx,
                        dest.top() + (double(top) - source.top()) / sy, width / sx, rows / sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (band.flipped) {
        // Mirrors about the target's own middle, so it lands on itself upside down: for 10 to 30
        // the shift is 40, and y = 10 goes to 30.
        painter.translate(0, target.top() + target.bottom());
        painter.scale(1, -1);
    }
    if (sx == 1.0 && sy == 1.0)
        painter.drawImage(target.topLeft(), band.image);
    else
        painter.drawImage(target, band.image, QRectF(band.image.rect()));
    painter.restore();
}

// Draws a shrunk picture one destination pixel at a time from the source pixel nearest its
// centre, converting one source line at a time, so the cost follows the area drawn.
void DrawSampled(QPainter &painter, const QRectF &dest, const QRect &source, double sx, double sy, const QRectF &reach,
                 const Source &s, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1)
{
    // Rounded outward to whole logical pixels, so partly covered edges get a pixel too.
    const int left = int(std::floor(reach.left())), top = int(std::floor(reach.top()));
    const int right = int(std::ceil(reach.right())), bottom = int(std::ceil(reach.bottom()));
    if (right <= left || bottom <= top)
        return;
    QImage out(right - left, bottom - top, QImage::Format_ARGB32);
    // Pixels whose source lies outside the clipped range stay transparent and leave the
    // destination as it was.
    out.fill(Qt::transparent);
    std::vector<std::int64_t> columns(std::size_t(out.width()));
    // Source columns are the same for each line, so they are worked out once. At sx = 4 with dest
    // starting at 0, column 0 samples floor(0.5 * 4) = 2.
    for (int i = 0; i < out.width(); ++i)
        columns[std::size_t(i)] = source.left() + std::int64_t(std::floor((left + i + 0.5 - dest.left()) * sx));
    // No line matches -1, since y is at least y0, which is not negative; the first usable line is
    // therefore converted.
    std::int64_t lastLine = -1;
    QImage line;
    std::uint32_t lineLeft = 0;
    for (int j = 0; j < out.height(); ++j) {
        const std::int64_t y = source.top() + std::int64_t(std::floor((top + j + 0.5 - dest.top()) * sy));
        if (y < y0 || y >= y1)
            continue;
        // When only the width shrinks, several destination lines can share one source line; it is
        // converted once.
        if (y != lastLine) {
            std::uint32_t bandLeft = std::uint32_t(x0), width = std::uint32_t(x1 - x0);
            Band band = MakeBand(s, std::uint32_t(y), 1, bandLeft, width);
            // A band already in this format shares its storage, which goes with the band: copy it.
            line = band.image.format() == QImage::Format_RGB32 ? band.image.copy()
                                                               : band.image.convertToFormat(QImage::Format_RGB32);
            lineLeft = bandLeft;
            lastLine = y;
        }
        if (line.isNull())
            continue;
        const auto *from = reinterpret_cast<const QRgb *>(line.constScanLine(0));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(j));
        for (int i = 0; i < out.width(); ++i) {
            const std::int64_t x = columns[std::size_t(i)];
            // lineLeft may lie left of x0 after wrapping, so the index starts from it while the
            // range test keeps the extra columns out.
            if (x >= x0 && x < x1)
                to[i] = from[x - lineLeft] | 0xFF000000u;
        }
    }
    painter.drawImage(QPointF(left, top), out);
}

// Draws at `zoom` device pixels per picture pixel (a whole number) on whole device pixels, each
// taking the picture pixel under its top-left corner; false when the painter's device cannot be
// written into directly.
bool DrawOnDevicePixels(QPainter &painter, const QRect &dest, const QRect &source, int zoom, const Source &s,
                        std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1, DevicePixelCache *cache)
{
    // Gives up before anything is painted, so Draw can go on to another path.
    const auto target = DirectDeviceTarget(painter);
    if (!target)
        return false;
    // The third value is where picture column 0 falls at this zoom: dest left 100, source left 10
    // and zoom 2 give 80.
    const DeviceAxis ax{target->scale, target->offset.x(), double(dest.left()) - double(source.left()) * zoom, zoom, 1};
    const DeviceAxis ay{target->scale, target->offset.y(), double(dest.top()) - double(source.top()) * zoom, zoom, 1};
    DibRowSource rows(s.f, s.info, s.bits, s.firstMemoryRow, s.rowsHeld);
    if (cache)
        cache->Follow(s.info, s.bits, s.firstMemoryRow, s.rowsHeld);
    PaintDevicePixels(*target, ax, ay, x0, x1, y0, y1, rows, kThreadedFromPixels, cache);
    return true;
}

// The whole number of destination pixels per source pixel when dest is source enlarged by one
// (1 for the same size), else 0.
int WholeZoom(const QRectF &dest, const QRect &source)
{
    // A dest with fractional edges does not qualify. Both axes must have the same factor: 10 x 10
    // into 30 x 30 gives 3, into 30 x 20 gives 0.
    if (dest != QRectF(dest.toRect()) || source.width() <= 0 || source.height() <= 0)
        return 0;
    const auto zoom = std::int64_t(dest.width()) / source.width();
    if (zoom < 1 || zoom * source.width() != std::int64_t(dest.width()) ||
        zoom * source.height() != std::int64_t(dest.height()))
        return 0;
    return int(zoom);
}

// Draws the source rectangle (picture coordinates from the top line) into dest, limited to
// what the painter can reach.
void Draw(QPainter &painter, const QRectF &dest, const QRect &source, const Source &s, DevicePixelCache *cache)
{
    const QRectF reach = PaintableArea(painter) & dest;
    if (reach.isEmpty())
        return;
    const double sx = source.width() / dest.width();
    const double sy = source.height() / dest.height();
    // Floor and ceiling take in source pixels that are only partly reached. Enlarged by 2, sx is
    // 0.5, so a reach from 3 to 7 needs columns 1 up to 4.
    std::int64_t x0 = source.left() + std::int64_t(std::floor((reach.left() - dest.left()) * sx));
    std::int64_t x1 = source.left() + std::int64_t(std::ceil((reach.right() - dest.left()) * sx));
    std::int64_t y0 = source.top() + std::int64_t(std::floor((reach.top() - dest.top()) * sy));
    std::int64_t y1 = source.top() + std::int64_t(std::ceil((reach.bottom() - dest.top()) * sy));
    std::uint64_t heldFrom = 0, heldTo = 0;
    HeldLines(s, heldFrom, heldTo);
    // The source rectangle may stick out of the picture and rows may be missing. Clipping here
    // guarantees the converters columns inside the row and lines that are held; dest and source
    // stay unclipped so the scale does not change.
    x0 = std::max<std::int64_t>({x0, source.left(), 0});
    x1 = std::min<std::int64_t>({x1, std::int64_t(source.left()) + source.width(), std::int64_t(s.f.width)});
    y0 = std::max<std::int64_t>({y0, source.top(), std::int64_t(heldFrom)});
    y1 = std::min<std::int64_t>({y1, std::int64_t(source.top()) + source.height(), std::int64_t(heldTo)});
    if (x0 >= x1 || y0 >= y1)
        return;
    if (const int zoom = WholeZoom(dest, source);
        zoom > 0 && DrawOnDevicePixels(painter, dest.toRect(), source, zoom, s, x0, x1, y0, y1, cache))
        return;
    // Shrinking in either direction goes to sampling; the bands below handle same-size and
    // enlarged pictures.
    if (sx > 1.0 || sy > 1.0) {
        DrawSampled(painter, dest, source, sx, sy, reach, s, x0, x1, y0, y1);
        return;
    }
    // Bands of at most this many pixels keep a conversion small whatever part is drawn.
    constexpr std::uint64_t kBandPixels = 1u << 22;
    const auto bandWidth = std::uint64_t(x1 - x0);
    // A band 1000 pixels wide gets 4194 rows. The minimum of 1 keeps the loop moving.
    const auto rowsPerBand = std::uint32_t(std::max<std::uint64_t>(1, kBandPixels / bandWidth));
    for (auto top = std::uint32_t(y0); top < std::uint32_t(y1);) {
        const std::uint32_t rows = std::min<std::uint32_t>(rowsPerBand, std::uint32_t(y1) - top);
        // Set afresh for each band because MakeBand may widen them.
        std::uint32_t left = std::uint32_t(x0), width = std::uint32_t(bandWidth);
        Band band = MakeBand(s, top, rows, left, width);
        if (!band.image.isNull())
            DrawBand(painter, dest, source, sx, sy, band, left, top, width, rows);
        top += rows;
    }
}

// Pictures larger than the system's largest side are not drawn.
std::optional<DibFormat> Parse(std::span<const std::uint8_t> info)
{
    // The side limit also keeps the widths, row counts and strides handed to QImage within int.
    auto f = ParseDibFormat(info);
    if (f && (f->width > kLargestPictureSide || f->AbsHeight() > std::uint32_t(kLargestPictureSide)))
        return std::nullopt;
    return f;
}

Source MakeSource(const DibFormat &f, std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                  std::uint32_t startScan, std::uint32_t numScans)
{
    std::uint32_t held = numScans;
    // Counts just the rows whose bytes are complete: 1000 bytes at 16 per row hold 62 of 100
    // promised scans. A zero width has rowBytes 0 and must not be divided by. An RLE stream's size
    // says nothing about its rows, so numScans stands.
    if (!f.IsRle())
        held = f.rowBytes == 0 ? numScans : std::uint32_t(std::min<std::uint64_t>(numScans, bits.size() / f.rowBytes));
    return Source{f, info, bits, startScan, held};
}

} // namespace

QRectF PaintableArea(const QPainter &painter)
{
    // The engine's device is the one the device coordinates belong to: for a widget, the
    // window's backing store, of which the widget is a part.
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device =
        engine != nullptr && engine->paintDevice() != nullptr ? engine->paintDevice() : painter.device();
    if (device == nullptr)
        return {};
    // The system clip below is in device pixels, so the logical device size is scaled up to match.
    const double ratio = device->devicePixelRatio();
    QRegion reach(QRect(0, 0, int(std::ceil(device->width() * ratio)), int(std::ceil(device->height() * ratio))));
    if (engine != nullptr && !engine->systemClip().isEmpty())
        reach &= engine->systemClip();
    const QTransform toDevice = painter.deviceTransform();
    QRectF area = QRectF(reach.boundingRect());
    // The painter's clip is in logical coordinates and is mapped to device space before the two
    // are intersected.
    if (painter.hasClipping())
        area &= toDevice.mapRect(painter.clipBoundingRect());
    // A transform that flattens the plane, such as a zero scale, has no inverse and shows no area,
    // so nothing is reachable.
    bool invertible = false;
    const QTransform toLogical = toDevice.inverted(&invertible);
    if (!invertible)
        return {};
    // This is a bounding rectangle: under rotation it can cover more than is really visible, never
    // less.
    return toLogical.mapRect(area);
}

int SetDIBitsToDevice(QPainter &painter, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      unsigned startScan, unsigned numScans, std::span<const std::uint8_t> bits,
                      std::span<const std::uint8_t> info, DevicePixelCache *cache)
{
    const auto f = Parse(info);
    if (!f)
        return 0;
    // RLE rows can be found only from the start of the stream, and top-down data is accepted only
    // from its first row.
    if ((f->IsRle() || f->height < 0) && startScan != 0)
        return 0;
    if (width > 0 && height > 0) {
        const Source s = MakeSource(*f, info, bits, startScan, numScans);
        const std::int64_t h = Height(*f);
        const QRect source(xSrc, int(h - ySrc - height), width, height);
        Draw(painter, QRectF(xDest, yDest, width, height), source, s, cache);
    }
    // The scan count is returned even when the rectangle is empty or wholly clipped away; 0 is
    // kept for refused input.
    return int(numScans);
}

int StretchDIBits(QPainter &painter, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info,
                  DevicePixelCache *cache)
{
    const auto f = Parse(info);
    if (!f || destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    // Asks for the full height; MakeSource lowers it for uncompressed data that holds fewer rows.
    const Source s = MakeSource(*f, info, bits, 0, Height(*f));
    const std::int64_t h = Height(*f);
    const QRect source(xSrc, int(h - ySrc - srcHeight), srcWidth, srcHeight);
    Draw(painter, QRectF(xDest, yDest, destWidth, destHeight), source, s, cache);
    // Does not depend on how much was visible or present in the data.
    return srcHeight;
}

bool ReadDibPixels(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits, int left, int top, int width,
                   int rows, std::uint32_t *out, std::size_t stride)
{
    const auto f = Parse(info);
    if (!f || width <= 0 || rows <= 0)
        return false;
    const Source s = MakeSource(*f, info, bits, 0, Height(*f));
    std::uint64_t heldFrom = 0, heldTo = 0;
    HeldLines(s, heldFrom, heldTo);
    // Here left and top count from the picture's top-left corner, unlike in the drawing calls.
    // Pixels outside the picture or the held lines are not written, so `out` keeps its earlier
    // values there, and the call still succeeds.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(left) + width, f->width);
    const std::int64_t y0 = std::max<std::int64_t>(top, std::int64_t(heldFrom));
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(top) + rows, std::int64_t(heldTo));
    if (x0 >= x1 || y0 >= y1)
        return true;
    auto bandLeft = std::uint32_t(x0), bandWidth = std::uint32_t(x1 - x0);
    const auto bandRows = std::uint32_t(y1 - y0);
    const Band band = MakeBand(s, std::uint32_t(y0), bandRows, bandLeft, bandWidth);
    if (band.image.isNull())
        return true;
    // Resolves colour indexes and brings each band format to one 32-bit layout.
    const QImage rgb = band.image.convertToFormat(QImage::Format_RGB32);
    for (std::uint32_t k = 0; k < bandRows; ++k) {
        // Bottom-up bands hold their bottom line first, so their rows are read backwards to fill
        // `out` from the top.
        const auto *from =
            reinterpret_cast<const std::uint32_t *>(rgb.constScanLine(int(band.flipped ? bandRows - 1 - k : k)));
        // Positions count from the requested corner, not the clipped one: with left = -3, picture
        // column 0 goes to column 3 of `out`.
        std::uint32_t *to = out + std::size_t(y0 + k - top) * stride + std::size_t(x0 - left);
        for (std::int64_t i = 0; i < x1 - x0; ++i)
            to[i] = from[std::size_t(x0 + i) - bandLeft] | 0xFF000000u;
    }
    return true;
}

} // namespace gdi
