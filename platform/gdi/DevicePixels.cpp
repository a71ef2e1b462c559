#include "gdi/DevicePixels.h"

#include <QPaintEngine>
#include <QPainter>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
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

// Stores that bypass the cache: the device's rows are not read again while painting, and this
// halves the memory traffic of a large area.
void StoreRow(std::uint32_t *out, const std::uint32_t *from, std::size_t width)
{
    std::size_t i = 0;
    for (; i < width && (reinterpret_cast<std::uintptr_t>(out + i) & 15) != 0; ++i)
        out[i] = from[i];
#if defined(__SSE2__)
    for (; i + 4 <= width; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i)));
#endif
    for (; i < width; ++i)
        out[i] = from[i];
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

void PaintDevicePixels(const DeviceTarget &target, const DeviceAxis &ax, const DeviceAxis &ay, std::int64_t x0,
                       std::int64_t x1, std::int64_t y0, std::int64_t y1, DeviceRowSource &source)
{
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::int64_t left = ax.FirstDeviceAt(x0), right = ax.FirstDeviceAt(x1);
    const std::int64_t top = ay.FirstDeviceAt(y0), bottom = ay.FirstDeviceAt(y1);
    std::vector<std::int64_t> xs;
    std::vector<std::uint32_t> line;
    for (const QRect &r : target.region) {
        const std::int64_t dl = std::max<std::int64_t>(r.left(), left);
        const std::int64_t dr = std::min<std::int64_t>(std::int64_t(r.left()) + r.width(), right);
        const std::int64_t dt = std::max<std::int64_t>(r.top(), top);
        const std::int64_t db = std::min<std::int64_t>(std::int64_t(r.top()) + r.height(), bottom);
        if (dl >= dr || dt >= db)
            continue;
        const auto width = std::size_t(dr - dl);
        xs.resize(width);
        for (std::size_t i = 0; i < width; ++i)
            xs[i] = ax.PictureAt(dl + std::int64_t(i));
        source.Prepare(xs, ay.PictureAt(dt), ay.PictureAt(db - 1) + 1);
        line.resize(width);
        std::int64_t shown = std::numeric_limits<std::int64_t>::min();
        for (std::int64_t d = dt; d < db; ++d) {
            if (const std::int64_t y = ay.PictureAt(d); y != shown) {
                source.Row(y, line.data());
                shown = y;
            }
            auto *out = reinterpret_cast<std::uint32_t *>(target.image->scanLine(int(d))) + dl;
            StoreRow(out, line.data(), width);
        }
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace gdi
