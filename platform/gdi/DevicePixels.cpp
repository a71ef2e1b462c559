#include "gdi/DevicePixels.h"

#include "gdi/DevicePixelCache.h"

#include <QPaintEngine>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <latch>
#include <limits>
#include <vector>

namespace gdi {

namespace {

// The logical position of device pixel d's top-left corner. When the logical origin lies on a
// whole logical pixel, as a widget's and its scroll position do, the device position is divided
// first and the whole offset taken after, the order in which a click's position is formed.
double Logical(std::int64_t d, double scale, double offset)
{
    const double whole = offset / scale;
    if (whole == std::floor(whole))
        return double(d) / scale - whole;
    return (double(d) - offset) / scale;
}

// A device edge of a logical clip edge: the first device pixel whose centre lies at or past it.
int DeviceEdge(double logical, double scale, double offset) { return int(std::ceil(logical * scale + offset - 0.5)); }

} // namespace

std::int64_t DeviceAxis::PictureAt(std::int64_t d) const
{
    return std::int64_t(std::floor((Logical(d, scale, offset) - origin) * den / num));
}

std::int64_t DeviceAxis::FirstDeviceAt(std::int64_t p) const
{
    auto d = std::int64_t(std::floor((origin + double(p) * num / den) * scale + offset)) - 1;
    while (PictureAt(d) >= p)
        --d;
    while (PictureAt(d) < p)
        ++d;
    return d;
}

void DeviceAxis::PicturesAt(std::int64_t from, std::size_t count, std::int64_t *out) const
{
    // With a power of two device pixels per logical pixel and whole offsets every step above is
    // exact, so whole numbers give the same pixels without a division for each.
    const double whole = offset / scale;
    const auto s = std::int64_t(scale);
    if (double(s) == scale && s > 0 && (s & (s - 1)) == 0 && whole == std::floor(whole) &&
        origin == std::floor(origin) && std::abs(whole) < 1e9 && std::abs(origin) < 1e9) {
        const std::int64_t shift = s * (std::int64_t(whole) + std::int64_t(origin));
        const std::int64_t divisor = s * num;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t a = (from + std::int64_t(i) - shift) * den;
            out[i] = a >= 0 ? a / divisor : -((-a + divisor - 1) / divisor);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = PictureAt(from + std::int64_t(i));
}

QRegion DeviceRegionOf(const QRegion &logical, double scale, QPointF offset)
{
    QRegion device;
    for (const QRect &r : logical) {
        const int left = DeviceEdge(r.left(), scale, offset.x());
        const int top = DeviceEdge(r.top(), scale, offset.y());
        const int right = DeviceEdge(double(r.left()) + r.width(), scale, offset.x());
        const int bottom = DeviceEdge(double(r.top()) + r.height(), scale, offset.y());
        if (right > left && bottom > top)
            device += QRect(left, top, right - left, bottom - top);
    }
    return device;
}

std::optional<DeviceTarget> DirectDeviceTarget(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    QPaintDevice *device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return std::nullopt;
    auto *image = static_cast<QImage *>(device);
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
        painter.opacity() != 1.0 ||
        (painter.compositionMode() != QPainter::CompositionMode_SourceOver &&
         painter.compositionMode() != QPainter::CompositionMode_Source))
        return std::nullopt;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22())
        return std::nullopt;
    DeviceTarget target{image, t.m11(), QPointF(t.dx(), t.dy()), QRegion(image->rect())};
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        target.region &= system;
    if (painter.hasClipping())
        target.region &= DeviceRegionOf(painter.clipRegion(), target.scale, target.offset);
    return target;
}

namespace {

// The device rows [top, bottom) of a rectangle whose columns begin at left: each picture line is
// converted once, into the first device row that shows it; the rows below it that show the same
// line copy that row.
void PaintRows(std::uint8_t *bits, qsizetype stride, std::int64_t left, std::size_t width, std::int64_t top,
               std::int64_t bottom, const DeviceAxis &ay, DeviceRowSource &source)
{
    const std::uint32_t *shownAt = nullptr;
    std::int64_t shown = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t d = top; d < bottom; ++d) {
        auto *out = reinterpret_cast<std::uint32_t *>(bits + std::ptrdiff_t(d) * stride) + left;
        if (const std::int64_t y = ay.PictureAt(d); y != shown) {
            source.Row(y, out);
            shown = y;
            shownAt = out;
        } else {
            std::memcpy(out, shownAt, width * sizeof *out);
        }
    }
}

// Bands for an area: one below the threshold, else as many as the pool has threads, each of at
// least a few rows; the clones give the bands after the first their own sources.
std::vector<std::unique_ptr<DeviceRowSource>> Helpers(const DeviceRowSource &source, std::size_t width,
                                                      std::int64_t rows, std::size_t threadedFrom)
{
    std::vector<std::unique_ptr<DeviceRowSource>> helpers;
    if (width * std::size_t(rows) < threadedFrom)
        return helpers;
    const int bands = int(std::min<std::int64_t>(QThreadPool::globalInstance()->maxThreadCount(), rows / 16));
    for (int i = 1; i < bands; ++i) {
        auto clone = source.Clone();
        if (!clone)
            return {};
        helpers.push_back(std::move(clone));
    }
    return helpers;
}

// Device rows [top, bottom) of columns [left, left + xs.size()), in bands on the thread pool when
// the area is large enough for them to pay.
void PaintArea(std::uint8_t *bits, qsizetype stride, std::int64_t left, std::span<const std::int64_t> xs,
               std::int64_t top, std::int64_t bottom, const DeviceAxis &ay, DeviceRowSource &source,
               std::size_t threadedFrom)
{
    const std::size_t width = xs.size();
    auto helpers = Helpers(source, width, bottom - top, threadedFrom);
    const auto bands = std::int64_t(helpers.size()) + 1;
    auto band = [&](std::int64_t i, DeviceRowSource &rows) {
        const std::int64_t from = top + (bottom - top) * i / bands, to = top + (bottom - top) * (i + 1) / bands;
        rows.Prepare(xs, ay.PictureAt(from), ay.PictureAt(to - 1) + 1);
        PaintRows(bits, stride, left, width, from, to, ay, rows);
    };
    std::latch done(bands - 1);
    for (std::int64_t i = 1; i < bands; ++i)
        QThreadPool::globalInstance()->start([&, i] {
            band(i, *helpers[std::size_t(i - 1)]);
            done.count_down();
        });
    band(0, source);
    done.wait();
}

} // namespace

void PaintDevicePixels(const DeviceTarget &target, const DeviceAxis &ax, const DeviceAxis &ay, std::int64_t x0,
                       std::int64_t x1, std::int64_t y0, std::int64_t y1, DeviceRowSource &source,
                       std::size_t threadedFrom, DevicePixelCache *cache)
{
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::int64_t left = ax.FirstDeviceAt(x0), right = ax.FirstDeviceAt(x1);
    const std::int64_t top = ay.FirstDeviceAt(y0), bottom = ay.FirstDeviceAt(y1);
    std::vector<std::int64_t> xs;
    // Once: scanLine() checks for a shared image on every call.
    std::uint8_t *bits = target.image->bits();
    const qsizetype stride = target.image->bytesPerLine();
    const QPoint origin(int(std::llround(target.offset.x())), int(std::llround(target.offset.y())));
    for (const QRect &r : target.region) {
        const std::int64_t dl = std::max<std::int64_t>(r.left(), left);
        const std::int64_t dr = std::min<std::int64_t>(std::int64_t(r.left()) + r.width(), right);
        const std::int64_t dt = std::max<std::int64_t>(r.top(), top);
        const std::int64_t db = std::min<std::int64_t>(std::int64_t(r.top()) + r.height(), bottom);
        if (dl >= dr || dt >= db)
            continue;
        xs.resize(std::size_t(dr - dl));
        ax.PicturesAt(dl, xs.size(), xs.data());
        auto convert = [&](std::int64_t from, std::int64_t to) {
            PaintArea(bits, stride, dl, xs, from, to, ay, source, threadedFrom);
        };
        if (cache)
            cache->Paint({bits, stride, dl, xs, dt, db, origin}, ay, convert);
        else
            convert(dt, db);
    }
}

} // namespace gdi
