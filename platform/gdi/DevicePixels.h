#pragma once

// Painting a picture on whole device pixels. Each device pixel takes the picture pixel under its
// top-left corner, the position a click on that device pixel has, so what the screen shows under
// the pointer is the pixel a click there gives, at any zoom and any device-pixel ratio, with no
// smoothing. Only the device pixels the painter can reach are converted, straight into the
// device's own rows, on the calling thread (large areas in bands on Qt's thread pool).

#include <QImage>
#include <QPointF>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class QPainter;

namespace gdi {

class DevicePixelCache;

// A painter's raster image when it can be written into directly: opaque-capable 32-bit pixels,
// no rotation or shear, the same scale both ways, plain opaque drawing.
struct DeviceTarget {
    QImage *image = nullptr;
    double scale = 1; // device pixels per logical pixel
    QPointF offset;   // the device position of the logical origin
    QRegion region;   // the device pixels the painter may change
};
std::optional<DeviceTarget> DirectDeviceTarget(QPainter &painter);

// One direction of a picture drawn at num / den logical pixels per picture pixel, its pixel 0
// beginning at the logical position origin, on a device of `scale` device pixels per logical
// pixel whose logical origin lies at device position `offset`.
struct DeviceAxis {
    double scale = 1;
    double offset = 0;
    double origin = 0;
    int num = 1;
    int den = 1;

    // The picture pixel under device pixel d's top-left corner (floor of its logical position
    // times den / num); may lie outside the picture.
    std::int64_t PictureAt(std::int64_t d) const;
    // The first device pixel whose picture pixel is p or later.
    std::int64_t FirstDeviceAt(std::int64_t p) const;
    // PictureAt for the device pixels [from, from + count), into out.
    void PicturesAt(std::int64_t from, std::size_t count, std::int64_t *out) const;
};

// Gives the converted pixels of picture lines.
class DeviceRowSource {
public:
    virtual ~DeviceRowSource() = default;
    // Before the lines of one rectangle: the picture columns its device columns show (ascending,
    // inside the picture) and the lines [y0, y1) it will ask for.
    virtual void Prepare(std::span<const std::int64_t> xs, std::int64_t y0, std::int64_t y1) = 0;
    // Picture line y at the prepared columns, as opaque 0xFFRRGGBB.
    virtual void Row(std::int64_t y, std::uint32_t *out) = 0;
    // A source of the same lines for another thread, or none when one would cost more than it
    // saves.
    virtual std::unique_ptr<DeviceRowSource> Clone() const = 0;
};

// Areas of at least this many device pixels are painted in bands on Qt's thread pool; below it
// waking the threads costs more than they save (see the dib_paint benchmark).
inline constexpr std::size_t kThreadedFromPixels = std::size_t(4) << 20;

// Paints the picture columns [x0, x1) and lines [y0, y1) on the target's reachable device pixels;
// through the cache, when given one, which must follow the picture the source reads.
void PaintDevicePixels(const DeviceTarget &target, const DeviceAxis &ax, const DeviceAxis &ay, std::int64_t x0,
                       std::int64_t x1, std::int64_t y0, std::int64_t y1, DeviceRowSource &source,
                       std::size_t threadedFrom = kThreadedFromPixels, DevicePixelCache *cache = nullptr);

// The device pixels a clip given in logical pixels lets through: those whose centre lies
// inside it, as the raster engine clips.
QRegion DeviceRegionOf(const QRegion &logical, double scale, QPointF offset);

} // namespace gdi
