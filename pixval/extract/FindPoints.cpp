/*
 * Turns a picture and its axis calibration into points ordered by X value. The picture is opened
 * and the searched region is built from the calibration; then one ink reader, sharing one colour
 * match, goes to either the marker or the curve search. Whichever search ran, its points are
 * sorted at the end by their place along the X axis. A step that fails returns early with its own
 * status and an empty point list.
 */
#include "extract/FindPoints.h"

#include "extract/CurveFinder.h"
#include "extract/DibPixels.h"
#include "extract/MarkerFinder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// On a log axis v must be positive: zero gives minus infinity and a negative value NaN, which the
// range check in curve mode turns into BadStep.
double XAxisUnits(const AxisCalibration &c, double v) { return c.xLog ? std::log10(v) : v; }

std::uint32_t CommonestColour(const CDibPixels &pixels)
{
    std::unordered_map<std::uint32_t, int> counts;
    // A width of 640 gives a step of 10 starting at 5, so 64 columns are read; below 128 pixels
    // the step is 1 and no column is skipped.
    const int stepX = std::max(1, pixels.Width() / 64), stepY = std::max(1, pixels.Height() / 64);
    for (int y = stepY / 2; y < pixels.Height(); y += stepY)
        for (int x = stepX / 2; x < pixels.Width(); x += stepX)
            ++counts[pixels.Rgb(x, y)];
    std::uint32_t best = 0xFFFFFF;
    int most = 0;
    // A tie goes to the larger colour number, so the result does not depend on the map's
    // unspecified order. White is left when nothing was sampled.
    for (const auto &[colour, n] : counts)
        if (n > most || (n == most && colour > best))
            best = colour, most = n;
    return best;
}

} // namespace

double DefaultXStep(const AxisCalibration &c)
{
    return std::abs(XAxisUnits(c, c.xLimitValue) - XAxisUnits(c, c.originX)) / 50.0;
}

std::optional<std::uint32_t> PictureColorAt(const PackedDib &picture, PixelPoint pixel)
{
    const auto pixels = CDibPixels::Open(picture);
    if (!pixels || pixel.x < 0 || pixel.y < 0 || pixel.x >= pixels->Width() || pixel.y >= pixels->Height())
        return std::nullopt;
    return pixels->Rgb(pixel.x, pixel.y);
}

std::uint32_t EstimateBackground(const PackedDib &picture)
{
    const auto pixels = CDibPixels::Open(picture);
    return pixels ? CommonestColour(*pixels) : 0xFFFFFFu;
}

FindPointsResult FindPoints(const PackedDib &picture, const AxisCalibration &calibration,
                            const FindPointsOptions &options)
{
    FindPointsResult result;
    if (picture.IsEmpty()) {
        result.status = FindPointsStatus::NoPicture;
        return result;
    }
    const auto pixels = CDibPixels::Open(picture);
    if (!pixels) {
        result.status = FindPointsStatus::UnreadablePicture;
        return result;
    }
    const auto region = CFrameRegion::Make(calibration, pixels->Width(), pixels->Height(), options.wholePicture);
    if (!region) {
        result.status = FindPointsStatus::NoFrame;
        return result;
    }
    // The reader keeps references to the pixels and the match, so both must outlive it.
    CColorMatch match(options.color, CommonestColour(*pixels), options.tolerance);
    CInkReader ink(*pixels, match);
    const double x0 = XAxisUnits(calibration, calibration.originX);
    const double range = XAxisUnits(calibration, calibration.xLimitValue) - x0;
    if (options.mode == FindMode::Markers)
        result.points = FindMarkers(ink, *region, options.minSize, options.maxSize);
    else {
        const double step = options.xStep > 0 ? options.xStep : DefaultXStep(calibration);
        // The negated comparisons also reject NaN, which a plain "step <= 0" would let through.
        if (!(range != 0) || !std::isfinite(range) || !(step > 0)) {
            result.status = FindPointsStatus::BadStep;
            return result;
        }
        double sMin, sMax;
        region->SRange(sMin, sMax);
        // s goes from 0 to 1 between the origin and the X limit, so a step of 0.5 on a range of 3
        // decades is 1/6 in s.
        const double sStep = step / std::abs(range);
        if ((sMax - sMin) / sStep > kMaxCurveSteps) {
            result.status = FindPointsStatus::BadStep;
            return result;
        }
        // Steps fall on whole multiples of the step from the origin's X value.
        result.points = FindCurve(ink, *region, sStep);
    }
    // X grows with s when the X limit's value lies above the origin's.
    const double sign = range < 0 ? -1.0 : 1.0;
    std::vector<std::pair<double, PixelPointF>> keyed;
    keyed.reserve(result.points.size());
    for (const PixelPointF &p : result.points) {
        double s, t;
        region->ToFrame(p, s, t);
        // Negating s on an axis whose values fall towards the limit keeps the sort in rising X
        // value.
        keyed.push_back({sign * s, p});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        result.points[i] = keyed[i].second;
    return result;
}
