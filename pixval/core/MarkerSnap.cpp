#include "core/MarkerSnap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Ink differs from the background by more than this many noise deviations plus a margin, and
// never by less than kLeastContrast levels.
constexpr double kNoiseDeviations = 6.0;
constexpr double kNoiseMargin = 6.0;
constexpr double kLeastContrast = 32.0;
// Lines are cut off by squares at least this wide.
constexpr int kFirstCut = 3;
// Ink closer than this to a blob, not joined to it, makes it part of a word.
constexpr int kIsolation = 2;
constexpr double kMostElongated = 2.5;
// A pixel's mirror image holds ink where its weight is above this.
constexpr double kMirrored = 0.05;
// Pixels this close to a line cut off may be part of its join.
constexpr int kJoin = 2;
// A second window may lie this far beside the first.
constexpr int kSearchMargin = kMarkerWindow / 2 + 4;

enum Mark : std::uint8_t { kNone = 0, kSet = 1 };

// The window's pixels as contrast against the background, with the sets the search builds.
class Grid {
public:
    Grid(const PicturePixels &pixels, PixelRect window) : m_area(window)
    {
        PicturePixels view;
        view.area = window;
        view.rgb.reserve(Count());
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x)
                view.rgb.push_back(pixels.At(window.left + x, window.top + y));
        m_background = BorderBackground(view);
        m_contrast.resize(Count());
        for (std::size_t i = 0; i < Count(); ++i)
            m_contrast[i] = Contrast(view.rgb[i], m_background);
        m_threshold = std::max(kLeastContrast, kNoiseDeviations * m_background.noise + kNoiseMargin);
        m_ink.resize(Count());
        for (std::size_t i = 0; i < Count(); ++i)
            m_ink[i] = m_contrast[i] > m_threshold ? kSet : kNone;
    }

    int Width() const { return m_area.width; }
    int Height() const { return m_area.height; }
    std::size_t Count() const { return std::size_t(m_area.width) * std::size_t(m_area.height); }
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(m_area.width) + std::size_t(x); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_area.width && y < m_area.height; }
    bool OnEdge(int x, int y) const { return x == 0 || y == 0 || x == m_area.width - 1 || y == m_area.height - 1; }
    const PixelRect &Area() const { return m_area; }
    const std::vector<std::uint8_t> &Ink() const { return m_ink; }
    int ContrastAt(std::size_t i) const { return m_contrast[i]; }
    double Noise() const { return m_background.noise; }

private:
    PixelRect m_area;
    WindowBackground m_background;
    std::vector<int> m_contrast;
    double m_threshold = kLeastContrast;
    std::vector<std::uint8_t> m_ink;
};

using Set = std::vector<std::uint8_t>;

// The pixels of `within` connected to (sx, sy), 8-connected or 4-connected.
Set Component(const Grid &g, const Set &within, int sx, int sy, bool diagonal)
{
    Set out(g.Count(), kNone);
    if (!g.Inside(sx, sy) || !within[g.Index(sx, sy)])
        return out;
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    out[g.Index(sx, sy)] = kSet;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0))
                    continue;
                const int nx = x + dx, ny = y + dy;
                if (!g.Inside(nx, ny))
                    continue;
                const std::size_t i = g.Index(nx, ny);
                if (within[i] && !out[i]) {
                    out[i] = kSet;
                    stack.emplace_back(nx, ny);
                }
            }
    }
    return out;
}

bool TouchesEdge(const Grid &g, const Set &s)
{
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (s[g.Index(x, y)] && g.OnEdge(x, y))
                return true;
    return false;
}

bool Empty(const Set &s)
{
    return std::none_of(s.begin(), s.end(), [](std::uint8_t v) { return v != kNone; });
}

// The set with everything it encloses: all but what the window's edge reaches around it.
Set Filled(const Grid &g, const Set &s)
{
    Set open(g.Count(), kNone);
    for (std::size_t i = 0; i < g.Count(); ++i)
        open[i] = s[i] ? kNone : kSet;
    Set outside(g.Count(), kNone);
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (g.OnEdge(x, y) && open[g.Index(x, y)] && !outside[g.Index(x, y)]) {
                const Set reached = Component(g, open, x, y, false);
                for (std::size_t i = 0; i < g.Count(); ++i)
                    outside[i] |= reached[i];
            }
    Set filled(g.Count(), kNone);
    for (std::size_t i = 0; i < g.Count(); ++i)
        filled[i] = outside[i] ? kNone : kSet;
    return filled;
}

// For each pixel of the set, the side of the largest square lying wholly in the set that holds
// it: a line's pixels have its width, a marker's inside its size; 0 outside the set.
std::vector<int> Thickness(const Grid &g, const Set &s)
{
    const int w = g.Width(), h = g.Height();
    // The largest square with its top-left corner at each pixel.
    std::vector<int> corner(g.Count(), 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            if (!s[g.Index(x, y)])
                continue;
            const int right = x + 1 < w ? corner[g.Index(x + 1, y)] : 0;
            const int below = y + 1 < h ? corner[g.Index(x, y + 1)] : 0;
            const int diagonal = x + 1 < w && y + 1 < h ? corner[g.Index(x + 1, y + 1)] : 0;
            corner[g.Index(x, y)] = 1 + std::min({right, below, diagonal});
        }
    std::vector<int> thickness(g.Count(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const int k = corner[g.Index(x, y)]; k > 0)
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i) {
                        int &t = thickness[g.Index(x + i, y + j)];
                        t = std::max(t, k);
                    }
    return thickness;
}

// Distance from the click to pixel (x, y)'s square, in picture pixels.
double DistanceTo(const Grid &g, PixelPointF click, int x, int y)
{
    const double dx = std::max(0.0, std::abs(g.Area().left + x - click.x) - 0.5);
    const double dy = std::max(0.0, std::abs(g.Area().top + y - click.y) - 0.5);
    return std::hypot(dx, dy);
}

// The pixel of the set nearest the click within reach.
std::optional<std::pair<int, int>> NearestWithin(const Grid &g, const Set &s, PixelPointF click, double reach)
{
    std::optional<std::pair<int, int>> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            if (!s[g.Index(x, y)])
                continue;
            const double d = DistanceTo(g, click, x, y);
            if (d <= reach && d < bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    return best;
}

// Where the marker's search starts: ink within reach of the click, or the ink around an
// enclosed patch of background the click is in (the inside of an open marker).
std::optional<std::pair<int, int>> Seed(const Grid &g, PixelPointF click, double reach)
{
    if (auto near = NearestWithin(g, g.Ink(), click, reach))
        return near;
    const int cx = int(std::floor(click.x + 0.5)) - g.Area().left;
    const int cy = int(std::floor(click.y + 0.5)) - g.Area().top;
    Set background(g.Count());
    for (std::size_t i = 0; i < g.Count(); ++i)
        background[i] = g.Ink()[i] ? kNone : kSet;
    const Set patch = Component(g, background, cx, cy, false);
    if (Empty(patch) || TouchesEdge(g, patch))
        return std::nullopt;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (patch[g.Index(x, y)])
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    if (g.Inside(x + dx, y + dy) && g.Ink()[g.Index(x + dx, y + dy)])
                        return std::pair{x + dx, y + dy};
    return std::nullopt;
}

// The components of a set, labelled 1, 2, ...; 0 outside it.
std::vector<int> Labels(const Grid &g, const Set &s, int &count)
{
    std::vector<int> labels(g.Count(), 0);
    count = 0;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            if (!s[g.Index(x, y)] || labels[g.Index(x, y)])
                continue;
            ++count;
            const Set c = Component(g, s, x, y, true);
            for (std::size_t i = 0; i < g.Count(); ++i)
                if (c[i])
                    labels[i] = count;
        }
    return labels;
}

// Labels of `labels` that touch (8-neighbour) the pixels of `of`.
std::vector<bool> Touching(const Grid &g, const std::vector<int> &labels, int count, const Set &of)
{
    std::vector<bool> touching(std::size_t(count) + 1, false);
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            if (!of[g.Index(x, y)])
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (g.Inside(x + dx, y + dy))
                        touching[std::size_t(labels[g.Index(x + dx, y + dy)])] = true;
        }
    touching[0] = false;
    return touching;
}

struct Found {
    Set blob;
    bool atEdge = false; // still reaching the window's edge: too large, or cut off by the window
    bool cut = false;    // lines were cut off it
    Set lines;           // what was cut off as lines
};

// The marker in a filled blob with its parts thinner than k cut off: the thick part nearest the
// click, with what the cut took off the marker itself (corners, tips) unless that runs to the
// window's edge (a line) or to another thick part (a line to the next marker).
std::optional<Found> CutAt(const Grid &g, const Set &filled, const std::vector<int> &thickness, int k,
                           PixelPointF click, double reach)
{
    Set opened(g.Count(), kNone);
    for (std::size_t i = 0; i < g.Count(); ++i)
        opened[i] = thickness[i] >= k ? kSet : kNone;
    int thickCount = 0;
    const std::vector<int> thick = Labels(g, opened, thickCount);
    // The thick part the click is on or nearest, as long as it lies within reach.
    int chosen = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (const int label = thick[g.Index(x, y)]; label != 0) {
                const double d = DistanceTo(g, click, x, y);
                if (d < best) {
                    best = d;
                    chosen = label;
                }
            }
    if (chosen == 0 || best > reach + 1.0)
        return std::nullopt;
    Set marker(g.Count(), kNone);
    Set others(g.Count(), kNone);
    for (std::size_t i = 0; i < g.Count(); ++i) {
        marker[i] = thick[i] == chosen ? kSet : kNone;
        others[i] = thick[i] != 0 && thick[i] != chosen ? kSet : kNone;
    }
    if (TouchesEdge(g, marker))
        return Found{marker, true, false, {}};
    Set cut(g.Count(), kNone);
    for (std::size_t i = 0; i < g.Count(); ++i)
        cut[i] = filled[i] && !opened[i] ? kSet : kNone;
    int cutCount = 0;
    const std::vector<int> pieces = Labels(g, cut, cutCount);
    const std::vector<bool> onMarker = Touching(g, pieces, cutCount, marker);
    const std::vector<bool> onOthers = Touching(g, pieces, cutCount, others);
    std::vector<bool> toEdge(std::size_t(cutCount) + 1, false);
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (g.OnEdge(x, y))
                toEdge[std::size_t(pieces[g.Index(x, y)])] = true;
    Set lines(g.Count(), kNone);
    for (std::size_t i = 0; i < g.Count(); ++i) {
        const auto p = std::size_t(pieces[i]);
        if (p != 0 && onMarker[p] && !onOthers[p] && !toEdge[p])
            marker[i] = kSet;
        else if (p != 0)
            lines[i] = kSet;
    }
    return Found{marker, false, false, lines};
}

// A filled blob reaching the window's edge: the lines leaving the window are as thick as the
// blob is at the edge, and the marker thicker than that; where that finds none (a marker the
// window cuts, or another marker at the edge), the thinnest cut.
std::optional<Found> CutLines(const Grid &g, const Set &filled, PixelPointF click, double reach)
{
    const std::vector<int> thickness = Thickness(g, filled);
    int atEdge = 0;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (g.OnEdge(x, y))
                atEdge = std::max(atEdge, thickness[g.Index(x, y)]);
    if (atEdge + 1 > kFirstCut) {
        std::optional<Found> found = CutAt(g, filled, thickness, atEdge + 1, click, reach);
        // A line is much thinner than its marker; a thick part at the edge is a marker the
        // window cut, or another.
        int thickest = 0;
        if (found)
            for (std::size_t i = 0; i < g.Count(); ++i)
                if (found->blob[i])
                    thickest = std::max(thickest, thickness[i]);
        if (found && !found->atEdge && thickest >= 2 * atEdge)
            return found;
    }
    return CutAt(g, filled, thickness, kFirstCut, click, reach);
}

// Other ink close around the blob and not joined to it: a letter among others.
bool Crowded(const Grid &g, const Set &blob, const Set &joined)
{
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            const std::size_t i = g.Index(x, y);
            if (!g.Ink()[i] || joined[i])
                continue;
            for (int dy = -kIsolation; dy <= kIsolation; ++dy)
                for (int dx = -kIsolation; dx <= kIsolation; ++dx)
                    if (g.Inside(x + dx, y + dy) && blob[g.Index(x + dx, y + dy)])
                        return true;
        }
    return false;
}

// Each pixel's weight: pixels inside the blob count as full ink, its edge pixels and the faint
// ring just outside it by their contrast.
std::vector<double> Weights(const Grid &g, const Set &blob)
{
    int peak = 0;
    for (std::size_t i = 0; i < g.Count(); ++i)
        if (blob[i] && g.Ink()[i])
            peak = std::max(peak, g.ContrastAt(i));
    const double floor = 2.0 * g.Noise();
    const double span = std::max(1.0, peak - floor);
    auto ink = [&](std::size_t i) { return std::clamp((g.ContrastAt(i) - floor) / span, 0.0, 1.0); };
    auto in = [&](int x, int y) { return g.Inside(x, y) && blob[g.Index(x, y)]; };
    std::vector<double> weights(g.Count(), 0.0);
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            const std::size_t i = g.Index(x, y);
            if (blob[i]) {
                const bool inner = in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1);
                weights[i] = inner ? 1.0 : ink(i);
            } else if (!g.Ink()[i]) {
                bool beside = false;
                for (int dy = -1; dy <= 1 && !beside; ++dy)
                    for (int dx = -1; dx <= 1 && !beside; ++dx)
                        beside = in(x + dx, y + dy);
                if (beside)
                    weights[i] = ink(i);
            }
        }
    return weights;
}

BlobMoments MomentsOf(const Grid &g, const std::vector<double> &weights)
{
    BlobMoments moments;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (const double w = weights[g.Index(x, y)]; w > 0.0)
                moments.Add(g.Area().left + x, g.Area().top + y, w);
    return moments;
}

// The weight at a position between pixel centres (window coordinates), bilinear.
double WeightAt(const Grid &g, const std::vector<double> &weights, double x, double y)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const double tx = x - fx, ty = y - fy;
    auto at = [&](int px, int py) { return g.Inside(px, py) ? weights[g.Index(px, py)] : 0.0; };
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
           (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

// The weights with a margin of zeros, for mirror images that fall beside the window.
class MirrorImage {
public:
    MirrorImage(const Grid &g, const std::vector<double> &weights)
        : m_width(g.Width() + 2 * kMargin), m_padded(std::size_t(m_width) * std::size_t(g.Height() + 2 * kMargin), 0.0),
          m_height(g.Height() + 2 * kMargin)
    {
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x)
                m_padded[Index(x + kMargin, y + kMargin)] = weights[g.Index(x, y)];
    }

    // The weight at a position between pixel centres (window coordinates), bilinear.
    double At(double x, double y) const
    {
        const double fx = std::floor(x), fy = std::floor(y);
        const int x0 = int(fx) + kMargin, y0 = int(fy) + kMargin;
        if (x0 < 0 || y0 < 0 || x0 + 1 >= m_width || y0 + 1 >= m_height)
            return 0.0;
        const double tx = x - fx, ty = y - fy;
        const double *row = &m_padded[Index(x0, y0)];
        const double *next = row + m_width;
        return (row[0] * (1 - tx) + row[1] * tx) * (1 - ty) + (next[0] * (1 - tx) + next[1] * tx) * ty;
    }

private:
    static constexpr int kMargin = 4;
    std::size_t Index(int x, int y) const { return std::size_t(y) * std::size_t(m_width) + std::size_t(x); }
    int m_width;
    std::vector<double> m_padded;
    int m_height;
};

struct WeightedPixel {
    int x, y;
    double w;
};

// How much of the blob its own reflection through c covers.
double SelfOverlap(const MirrorImage &image, const std::vector<WeightedPixel> &pixels, PixelPointF c)
{
    double sum = 0.0;
    for (const WeightedPixel &p : pixels)
        sum += std::min(p.w, image.At(2 * c.x - p.x, 2 * c.y - p.y));
    return sum;
}

// A marker where lines met it: what is left of the lines' joins leans the centroid towards
// them, but it has no mirror image through the marker's centre while the marker has. The
// centre is where the blob and its reflection overlap most, searched around the centroid.
PixelPointF SymmetryCentre(const Grid &g, const std::vector<double> &weights, PixelPointF centroid)
{
    const MirrorImage image(g, weights);
    std::vector<WeightedPixel> pixels;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (const double w = weights[g.Index(x, y)]; w > 0.0)
                pixels.push_back({x, y, w});
    PixelPointF best{centroid.x - g.Area().left, centroid.y - g.Area().top};
    double bestOverlap = SelfOverlap(image, pixels, best);
    // Half a pixel around the centroid in quarters, then the best quarter in sixteenths.
    for (const auto &[step, reach] : {std::pair{0.25, 2}, std::pair{1.0 / 16, 2}}) {
        const PixelPointF around = best;
        for (int j = -reach; j <= reach; ++j)
            for (int i = -reach; i <= reach; ++i) {
                const PixelPointF c{around.x + i * step, around.y + j * step};
                if (const double o = SelfOverlap(image, pixels, c); o > bestOverlap) {
                    bestOverlap = o;
                    best = c;
                }
            }
    }
    return {best.x + g.Area().left, best.y + g.Area().top};
}

// The centroid without what is left of the lines' joins: pixels beside the lines cut off whose
// mirror image through c holds no ink.
PixelPointF CentroidWithoutJoins(const Grid &g, const std::vector<double> &weights, const Set &lines, PixelPointF c)
{
    const double cx = c.x - g.Area().left, cy = c.y - g.Area().top;
    auto nearLine = [&](int x, int y) {
        for (int dy = -kJoin; dy <= kJoin; ++dy)
            for (int dx = -kJoin; dx <= kJoin; ++dx)
                if (g.Inside(x + dx, y + dy) && lines[g.Index(x + dx, y + dy)])
                    return true;
        return false;
    };
    BlobMoments moments;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            const double w = weights[g.Index(x, y)];
            if (!(w > 0.0))
                continue;
            if (nearLine(x, y) && WeightAt(g, weights, 2 * cx - x, 2 * cy - y) <= kMirrored)
                continue;
            moments.Add(g.Area().left + x, g.Area().top + y, w);
        }
    return moments.weight > 0.0 ? moments.Centroid() : c;
}

PixelRect Around(long x, long y)
{
    const long half = kMarkerWindow / 2;
    const auto low = long(std::numeric_limits<int>::min()) + kMarkerWindow;
    const auto high = long(std::numeric_limits<int>::max()) - kMarkerWindow;
    return {int(std::clamp(x - half, low, high)), int(std::clamp(y - half, low, high)), kMarkerWindow, kMarkerWindow};
}

PixelRect Intersect(const PixelRect &a, const PixelRect &b)
{
    const long left = std::max<long>(a.left, b.left), top = std::max<long>(a.top, b.top);
    const long right = std::min(long(a.left) + a.width, long(b.left) + b.width);
    const long bottom = std::min(long(a.top) + a.height, long(b.top) + b.height);
    return {int(left), int(top), int(std::max(0L, right - left)), int(std::max(0L, bottom - top))};
}

struct Look {
    std::optional<PixelPointF> centre;
    std::optional<PixelPointF> lookAt; // where a blob the window cut off lies
};

PixelPointF BoxCentre(const Grid &g, const Set &s)
{
    int x0 = g.Width(), y0 = g.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            if (s[g.Index(x, y)]) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return {g.Area().left + (x0 + x1) / 2.0, g.Area().top + (y0 + y1) / 2.0};
}

// One search in the window around `centre`.
Look LookAround(const PicturePixels &pixels, PixelPointF centre, PixelPointF click, double reach)
{
    const PixelRect window = Intersect(
        Around(std::lround(std::floor(centre.x + 0.5)), std::lround(std::floor(centre.y + 0.5))), pixels.area);
    if (window.width < 3 || window.height < 3)
        return {};
    const Grid g(pixels, window);
    const auto seed = Seed(g, click, reach);
    if (!seed)
        return {};
    const Set joined = Component(g, g.Ink(), seed->first, seed->second, true);
    Found found{Filled(g, joined), false, false, {}};
    if (TouchesEdge(g, found.blob)) {
        std::optional<Found> cut = CutLines(g, found.blob, click, reach);
        if (!cut)
            return {};
        found = std::move(*cut);
        found.cut = true;
    }
    if (found.atEdge)
        return {std::nullopt, BoxCentre(g, found.blob)};
    if (Crowded(g, found.blob, joined))
        return {};
    const std::vector<double> weights = Weights(g, found.blob);
    const BlobMoments moments = MomentsOf(g, weights);
    if (!(moments.weight > 0.0) || moments.Elongation() > kMostElongated)
        return {};
    if (!found.cut)
        return {moments.Centroid(), std::nullopt};
    const PixelPointF symmetric = SymmetryCentre(g, weights, moments.Centroid());
    return {CentroidWithoutJoins(g, weights, found.lines, symmetric), std::nullopt};
}

} // namespace

PixelRect MarkerSearchArea(PixelPoint click, int pictureWidth, int pictureHeight)
{
    PixelRect around = Around(click.x, click.y);
    around.left -= kSearchMargin;
    around.top -= kSearchMargin;
    around.width += 2 * kSearchMargin;
    around.height += 2 * kSearchMargin;
    return Intersect(around, {0, 0, std::max(0, pictureWidth), std::max(0, pictureHeight)});
}

WindowBackground BorderBackground(const PicturePixels &pixels)
{
    const PixelRect &a = pixels.area;
    std::vector<int> channel[3];
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x != 0 && y != 0 && x != a.width - 1 && y != a.height - 1)
                continue;
            const std::uint32_t c = pixels.rgb[std::size_t(y) * std::size_t(a.width) + std::size_t(x)];
            channel[0].push_back(int((c >> 16) & 0xFF));
            channel[1].push_back(int((c >> 8) & 0xFF));
            channel[2].push_back(int(c & 0xFF));
        }
    WindowBackground b;
    if (channel[0].empty())
        return b;
    auto median = [](std::vector<int> &v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    std::vector<int> copies[3] = {channel[0], channel[1], channel[2]};
    b.red = median(copies[0]);
    b.green = median(copies[1]);
    b.blue = median(copies[2]);
    std::vector<int> deviations;
    deviations.reserve(channel[0].size());
    for (std::size_t i = 0; i < channel[0].size(); ++i)
        deviations.push_back(std::max(
            {std::abs(channel[0][i] - b.red), std::abs(channel[1][i] - b.green), std::abs(channel[2][i] - b.blue)}));
    // The median absolute deviation of normal noise is 0.6745 of its standard deviation.
    b.noise = median(deviations) / 0.6745;
    return b;
}

int Contrast(std::uint32_t rgb, const WindowBackground &b)
{
    return std::max({std::abs(int((rgb >> 16) & 0xFF) - b.red), std::abs(int((rgb >> 8) & 0xFF) - b.green),
                     std::abs(int(rgb & 0xFF) - b.blue)});
}

void BlobMoments::Add(double x, double y, double w)
{
    weight += w;
    sx += w * x;
    sy += w * y;
    sxx += w * x * x;
    syy += w * y * y;
    sxy += w * x * y;
}

PixelPointF BlobMoments::Centroid() const
{
    return weight > 0.0 ? PixelPointF{sx / weight, sy / weight} : PixelPointF{};
}

double BlobMoments::Elongation() const
{
    if (!(weight > 0.0))
        return 1.0;
    const PixelPointF c = Centroid();
    // A pixel's own square spreads 1/12 each way, so single rows and columns are not degenerate.
    const double vxx = sxx / weight - c.x * c.x + 1.0 / 12;
    const double vyy = syy / weight - c.y * c.y + 1.0 / 12;
    const double vxy = sxy / weight - c.x * c.y;
    const double mean = (vxx + vyy) / 2, diff = std::hypot((vxx - vyy) / 2, vxy);
    const double least = std::max(mean - diff, 1e-12);
    return std::sqrt((mean + diff) / least);
}

std::optional<PixelPointF> SnapToMarker(const PicturePixels &pixels, PixelPointF click, double reach)
{
    if (!std::isfinite(click.x) || !std::isfinite(click.y) || !(reach >= 0.0) ||
        pixels.rgb.size() < std::size_t(std::max(0, pixels.area.width)) * std::size_t(std::max(0, pixels.area.height)))
        return std::nullopt;
    const double limit = double(std::numeric_limits<int>::max()) / 4;
    if (std::abs(click.x) > limit || std::abs(click.y) > limit)
        return std::nullopt;
    const Look first = LookAround(pixels, click, click, reach);
    if (first.centre || !first.lookAt)
        return first.centre;
    // A marker the window around the click cuts: once more around the part it saw.
    return LookAround(pixels, *first.lookAt, click, reach).centre;
}
