// Any bytes as the settings of Find Points and a picture's block: the reference points, the ink,
// the tolerance, the mode, the sizes and the step from the first bytes, the block from the rest.
// Whatever the block holds, the finder reads only inside it and every point lies on the picture.
#include "extract/FindPoints.h"

#include <cmath>
#include <cstring>

namespace {

std::int16_t Short(const std::uint8_t *p) { return std::int16_t(std::uint16_t(p[0] | (p[1] << 8))); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::size_t kSettings = 20;
    if (size < kSettings)
        return 0;
    AxisCalibration c;
    c.originPixel = {Short(data), Short(data + 2)};
    c.xLimitPixel = {Short(data + 4), Short(data + 6)};
    c.yLimitPixel = {Short(data + 8), Short(data + 10)};
    c.xLog = data[12] & 1;
    c.yLog = (data[12] >> 1) & 1;
    c.originX = c.xLog ? 1 : 0;
    c.xLimitValue = 10;
    c.originY = c.yLog ? 1 : 0;
    c.yLimitValue = 100;
    c.ComputeAxisDirections();
    FindPointsOptions options;
    options.color = std::uint32_t(data[13]) << 16 | std::uint32_t(data[14]) << 8 | data[15];
    options.tolerance = data[16] % 101;
    options.mode = (data[17] & 1) ? FindMode::Curve : FindMode::Markers;
    options.wholePicture = (data[17] & 2) != 0;
    options.minSize = 1 + data[18] % 16;
    options.maxSize = options.minSize + data[19] % 64;
    options.xStep = (data[17] & 4) ? 0.0 : 0.05 * (1 + (data[17] >> 3));

    PackedDib dib = PackedDib::Allocate(size - kSettings, PackedDib::Fill::Uninitialised);
    if (dib.IsEmpty())
        return 0;
    std::memcpy(dib.Data(), data + kSettings, dib.Size());
    const FindPointsResult found = FindPoints(dib, c, options);
    if (found.status != FindPointsStatus::Ok)
        return 0;
    const std::int32_t w = PackedDibWidth(dib.Data()), h = std::abs(PackedDibHeight(dib.Data()));
    for (const PixelPointF &p : found.points)
        if (!(p.x >= -0.5 && p.y >= -0.5 && p.x <= w - 0.5 && p.y <= h - 0.5))
            __builtin_trap();
    return 0;
}
