#include "extract/CurveFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kSample = 0.5; // pixels between samples along a line
// An interpolated share of ink counted as the curve: above what a grid line of grey next to a
// dark ink holds. A run must also hold a match of the ink itself, so a line of another colour
// that merely lies on the way from the background to the ink (a grey frame) is no run.
constexpr double kInkLevel = 0.4 * CColorMatch::kFullWeight;
constexpr double kMatchLevel = 1.0;
constexpr double kFringe = 3.0; // pixels either side of a run whose faint ink adds to its centre
constexpr std::size_t kMaxCandidates = 32;
constexpr double kThrough = 1.5; // pixels to either side where the curve must go on

// Bilinear between the four pixels around a fractional position, of the match weight and of the
// share of ink (matching pixels by their weight, the faint edge around by its share).
struct Sample {
    double match = 0.0;
    double ink = 0.0;
};

Sample SampleAt(CInkReader &ink, PixelPointF p)
{
    const double fx = std::floor(p.x), fy = std::floor(p.y);
    const int x = int(fx), y = int(fy);
    const double ax = p.x - fx, ay = p.y - fy;
    Sample s;
    const double corner[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
    for (int i = 0; i < 4; ++i) {
        const int px = x + (i & 1), py = y + (i >> 1);
        const int w = ink.WeightAt(px, py);
        s.match += corner[i] * w;
        s.ink += corner[i] * (w ? w : ink.ShareAt(px, py));
    }
    return s;
}

struct Run {
    double first, last; // positions along the line, in its own unit
    double centre;
};

// The runs of ink along from + u * dir for u in [uLo, uHi], dir of unit length, each
// centred on the ink it holds with its faint edges. A run that begins or ends where the line
// enters or leaves the region is the frame's own line (an axis drawn in the ink), not the curve.
std::vector<Run> RunsAlong(CInkReader &ink, const CFrameRegion &region, PixelPointF from, PixelPointF dir, double uLo,
                           double uHi)
{
    std::vector<Sample> v;
    for (double u = uLo; u <= uHi + 1e-9; u += kSample) {
        const PixelPointF p{from.x + u * dir.x, from.y + u * dir.y};
        v.push_back(region.Contains(p.x, p.y) ? SampleAt(ink, p) : Sample{-1.0, 0.0});
    }
    std::vector<Run> runs;
    const std::size_t n = v.size(), fringe = std::size_t(kFringe / kSample);
    std::size_t previousEnd = 0;
    for (std::size_t i = 0; i < n;) {
        if (v[i].ink < kInkLevel) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        double strongest = 0;
        while (i < n && v[i].ink >= kInkLevel)
            strongest = std::max(strongest, v[i++].match);
        if (start == 0 || v[start - 1].match < 0 || i == n || v[i].match < 0 || strongest < kMatchLevel)
            continue;
        std::size_t lo = start, hi = i;
        while (lo > previousEnd && start - lo < fringe && v[lo - 1].ink > 0 && v[lo - 1].ink < kInkLevel)
            --lo;
        while (hi < n && hi - i < fringe && v[hi].ink > 0 && v[hi].ink < kInkLevel)
            ++hi;
        double w = 0, wu = 0;
        for (std::size_t k = lo; k < hi; ++k) {
            w += v[k].ink;
            wu += v[k].ink * (uLo + double(k) * kSample);
        }
        runs.push_back({uLo + double(start) * kSample, uLo + double(i - 1) * kSample, wu / w});
        previousEnd = hi;
    }
    return runs;
}

// Where the line from + u * dir lies inside the picture (u in pixels along the unit dir).
bool ClipToPicture(const CFrameRegion &region, PixelPointF from, PixelPointF dir, double &uLo, double &uHi)
{
    uLo = -std::numeric_limits<double>::infinity();
    uHi = std::numeric_limits<double>::infinity();
    const double lo[2] = {-0.5, -0.5}, hi[2] = {region.Width() - 0.5, region.Height() - 0.5};
    const double o[2] = {from.x, from.y}, d[2] = {dir.x, dir.y};
    for (int i = 0; i < 2; ++i) {
        if (std::abs(d[i]) < 1e-12) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        double a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        uLo = std::max(uLo, a);
        uHi = std::min(uHi, b);
    }
    return uLo <= uHi;
}

PixelPointF Unit(PixelPointF v)
{
    const double n = std::hypot(v.x, v.y);
    return {v.x / n, v.y / n};
}

struct Step {
    double s;
    PixelPointF base; // the position at t = 0
    std::vector<Run> runs;
};

// The centre across the curve along the X axis's direction, through p: nothing when p is off ink.
std::optional<PixelPointF> CentreAcross(CInkReader &ink, const CFrameRegion &region, PixelPointF p, double reach)
{
    const PixelPointF dir = Unit(region.AxisX());
    for (const Run &r : RunsAlong(ink, region, p, dir, -reach, reach))
        if (r.first <= kSample && r.last >= -kSample)
            return PixelPointF{p.x + r.centre * dir.x, p.y + r.centre * dir.y};
    return std::nullopt;
}

// Whether the curve goes on through the run to both sides, kThrough pixels away along the X axis's
// direction: the flat end of a dash or of the curve, cut across by the line, is no sample of it.
bool CrossesThrough(CInkReader &ink, const CFrameRegion &region, PixelPointF base, PixelPointF dir, const Run &run)
{
    const PixelPointF across = Unit(region.AxisX());
    const double reach = run.last - run.first + 2.0;
    for (const double side : {-1.0, 1.0}) {
        const PixelPointF from{base.x + kThrough * side * across.x, base.y + kThrough * side * across.y};
        bool found = false;
        for (const Run &r : RunsAlong(ink, region, from, dir, run.first - reach, run.last + reach))
            found = found || (r.last >= run.first - reach && r.first <= run.last + reach);
        if (!found)
            return false;
    }
    return true;
}

// One run a step, the path through them with the least total movement along the lines.
std::vector<const Run *> SmoothestPath(const std::vector<Step> &steps)
{
    std::vector<const Step *> used;
    for (const Step &s : steps)
        if (!s.runs.empty())
            used.push_back(&s);
    std::vector<const Run *> path;
    if (used.empty())
        return path;
    std::vector<std::vector<double>> cost(used.size());
    std::vector<std::vector<std::size_t>> from(used.size());
    cost[0].assign(used[0]->runs.size(), 0.0);
    from[0].assign(used[0]->runs.size(), 0);
    for (std::size_t i = 1; i < used.size(); ++i) {
        const auto &runs = used[i]->runs, &prev = used[i - 1]->runs;
        cost[i].assign(runs.size(), std::numeric_limits<double>::infinity());
        from[i].assign(runs.size(), 0);
        for (std::size_t a = 0; a < runs.size(); ++a)
            for (std::size_t b = 0; b < prev.size(); ++b) {
                const double c = cost[i - 1][b] + std::abs(runs[a].centre - prev[b].centre);
                if (c < cost[i][a]) {
                    cost[i][a] = c;
                    from[i][a] = b;
                }
            }
    }
    std::size_t at = std::size_t(std::min_element(cost.back().begin(), cost.back().end()) - cost.back().begin());
    path.resize(used.size());
    for (std::size_t i = used.size(); i-- > 0;) {
        path[i] = &used[i]->runs[at];
        at = from[i][at];
    }
    return path;
}

double MedianLength(const std::vector<const Run *> &path)
{
    std::vector<double> lengths;
    for (const Run *r : path)
        lengths.push_back(r->last - r->first + kSample);
    if (lengths.empty())
        return 0;
    std::nth_element(lengths.begin(), lengths.begin() + std::ptrdiff_t(lengths.size() / 2), lengths.end());
    return lengths[lengths.size() / 2];
}

} // namespace

std::vector<PixelPointF> FindCurve(CInkReader &ink, const CFrameRegion &region, double sStep)
{
    std::vector<PixelPointF> points;
    double sMin, sMax;
    region.SRange(sMin, sMax);
    if (!(sStep > 0) || !std::isfinite(sStep) || (sMax - sMin) / sStep > double(kMaxCurveSteps))
        return points;
    const PixelPointF dir = Unit(region.AxisY());
    const double stepPixels = sStep * std::hypot(region.AxisX().x, region.AxisX().y);
    std::vector<Step> steps;
    for (double k = std::ceil(sMin / sStep); k * sStep <= sMax; k += 1) {
        Step step{k * sStep, region.FromFrame(k * sStep, 0), {}};
        double uLo, uHi;
        if (!ClipToPicture(region, step.base, dir, uLo, uHi))
            continue;
        step.runs = RunsAlong(ink, region, step.base, dir, std::ceil(uLo / kSample) * kSample, uHi);
        if (step.runs.size() > kMaxCandidates)
            step.runs.resize(kMaxCandidates);
        steps.push_back(std::move(step));
    }
    const std::vector<const Run *> path = SmoothestPath(steps);
    const double thickness = MedianLength(path);
    const double piece = std::max(3 * thickness, stepPixels);
    std::size_t i = 0;
    for (const Step &step : steps) {
        if (step.runs.empty())
            continue;
        const Run &run = *path[i++];
        if (!CrossesThrough(ink, region, step.base, dir, run))
            continue;
        const double length = run.last - run.first + kSample;
        auto at = [&](double u) { return PixelPointF{step.base.x + u * dir.x, step.base.y + u * dir.y}; };
        if (length <= std::max(3 * thickness, thickness + 6)) {
            points.push_back(at(run.centre));
            continue;
        }
        const int pieces = std::max(2, int(length / piece));
        for (int p = 0; p < pieces; ++p) {
            const double u = run.first + (p + 0.5) * (run.last - run.first) / pieces;
            if (const auto c = CentreAcross(ink, region, at(u), length))
                points.push_back(*c);
        }
    }
    return points;
}
