/*
 * Turns blobs of ink into marker centres. FindMarkers takes the blobs from FindBlobs, derives a
 * typical marker from the medians of those within the size limits, and decides for each blob how
 * many markers it holds. A single marker gets its centroid from MarkerCentre, and a cluster is
 * divided by SplitCentres. Both ways first recover the blob's pixels with CollectPixels, since a
 * blob carries only its statistics and a seed.
 */
#include "extract/MarkerFinder.h"

#include "core/MarkerSnap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct InkPixel {
    int x, y;
    double weight;
};

// The blob's pixels, found again from its seed inside its bounding box, and the pixels around
// them holding some ink too faint to match, each weighed by its contrast against the background
// as Snap to Marker weighs ink, so that anti-aliased edges count by the ink they hold.
struct BlobPixels {
    std::vector<InkPixel> inside;
    std::vector<InkPixel> fringe;
};

BlobPixels CollectPixels(CInkReader &ink, const CFrameRegion &region, const BlobStats &blob)
{
    // One pixel wider than the blob on each side to take in its fringe: a blob in columns 5 ... 7
    // gets left 4 and w 5, columns 4 ... 8.
    const int left = blob.left - 1, top = blob.top - 1;
    const int w = blob.right - blob.left + 3, h = blob.bottom - blob.top + 3;
    std::vector<std::uint8_t> seen(std::size_t(w) * std::size_t(h), 0);
    auto mark = [&](int x, int y) -> std::uint8_t & {
        return seen[std::size_t(y - top) * std::size_t(w) + std::size_t(x - left)];
    };
    const std::uint32_t paper = ink.Match().Background();
    const WindowBackground background{int((paper >> 16) & 0xFF), int((paper >> 8) & 0xFF), int(paper & 0xFF)};
    auto contrast = [&](int x, int y) { return double(Contrast(ink.Pixels().Rgb(x, y), background)); };
    BlobPixels out;
    std::vector<InkPixel> stack;
    auto visit = [&](int x, int y) {
        if (x < left || x >= left + w || y < top || y >= top + h)
            return;
        std::uint8_t &s = mark(x, y);
        if (s)
            return;
        // Marked before any further test, so a pixel is judged once and can enter the lists only
        // once, however many neighbours lead to it.
        s = 1;
        if (!region.Contains(x, y))
            return;
        const bool inBox = x >= blob.left && x <= blob.right && y >= blob.top && y <= blob.bottom;
        if (inBox && ink.WeightAt(x, y)) {
            stack.push_back({x, y, contrast(x, y)});
            return;
        }
        // A fringe pixel is recorded but not put on the stack, so the fill cannot cross faint ink
        // into a neighbouring marker.
        if (ink.ShareAt(x, y))
            out.fringe.push_back({x, y, contrast(x, y)});
    };
    visit(blob.seedX, blob.seedY);
    // An explicit stack, as recursion over a large blob could exhaust the call stack. All eight
    // neighbours are visited, so pixels touching at a corner belong together.
    while (!stack.empty()) {
        const InkPixel p = stack.back();
        stack.pop_back();
        out.inside.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                visit(p.x + dx, p.y + dy);
    }
    return out;
}

double Distance2(const InkPixel &p, const PixelPointF &c)
{
    const double dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy;
}

// k centres over the pixels by weighted k-means, started from pixels far apart.
std::vector<PixelPointF> SplitCentres(const std::vector<InkPixel> &pixels, int k)
{
    // The pixels must not be empty. Each further centre is the pixel farthest from its nearest
    // centre so far, which tends to put the starting centres in different markers.
    std::vector<PixelPointF> centres;
    centres.push_back({double(pixels.front().x), double(pixels.front().y)});
    while (int(centres.size()) < k) {
        double best = -1;
        PixelPointF far{};
        for (const InkPixel &p : pixels) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const PixelPointF &c : centres)
                nearest = std::min(nearest, Distance2(p, c));
            if (nearest > best) {
                best = nearest;
                far = {double(p.x), double(p.y)};
            }
        }
        centres.push_back(far);
    }
    std::vector<int> owner(pixels.size(), 0);
    // Usually ends early, once no centre moves; the limit bounds the work when they keep shifting.
    for (int iteration = 0; iteration < 20; ++iteration) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            int best = 0;
            for (int c = 1; c < k; ++c)
                if (Distance2(pixels[i], centres[std::size_t(c)]) < Distance2(pixels[i], centres[std::size_t(best)]))
                    best = c;
            owner[i] = best;
        }
        std::vector<double> w(std::size_t(k), 0), wx(std::size_t(k), 0), wy(std::size_t(k), 0);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::size_t c = std::size_t(owner[i]);
            w[c] += pixels[i].weight;
            wx[c] += pixels[i].weight * pixels[i].x;
            wy[c] += pixels[i].weight * pixels[i].y;
        }
        bool moved = false;
        for (std::size_t c = 0; c < std::size_t(k); ++c) {
            // A centre that owns no weight stays where it is, which avoids a division by zero.
            if (w[c] <= 0)
                continue;
            const PixelPointF next{wx[c] / w[c], wy[c] / w[c]};
            moved = moved || std::abs(next.x - centres[c].x) > 1e-6 || std::abs(next.y - centres[c].y) > 1e-6;
            centres[c] = next;
        }
        if (!moved)
            break;
    }
    return centres;
}

template <class Value>
double Median(std::vector<Value> v)
{
    if (v.empty())
        return 0;
    // The vector is taken by value because this reorders it. For an even count the upper of the
    // two middle values is used: of four, the third smallest.
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return double(v[v.size() / 2]);
}

// How many markers of the typical size a blob holds: 1 unless it is clearly larger both in area
// and across and close to a small whole number of them.
int MarkersInBlob(const BlobStats &b, double typicalPixels, double typicalAcross)
{
    // A median of 0, when no blob was within the limits, also ends here, before the division
    // below.
    if (typicalPixels <= 0 || b.pixels < 1.6 * typicalPixels || b.Across() < 1.3 * typicalAcross)
        return 1;
    const double ratio = double(b.pixels) / typicalPixels;
    const int k = int(std::lround(ratio));
    // With a typical marker of 100 pixels and 11 across, a blob of 210 pixels and 21 across has
    // ratio 2.1 and 21 <= 24, so it holds 2. One of 250 pixels has ratio 2.5, too far from a whole
    // number, and stays 1.
    return k <= 4 && std::abs(ratio - k) <= 0.35 && b.Across() <= k * typicalAcross + 2 ? k : 1;
}

} // namespace

PixelPointF MarkerCentre(CInkReader &ink, const CFrameRegion &region, const BlobStats &blob)
{
    const BlobPixels pixels = CollectPixels(ink, region, blob);
    BlobMoments moments;
    // The fringe counts towards the centre too, so an anti-aliased edge shifts it by fractions of
    // a pixel.
    for (const auto *list : {&pixels.inside, &pixels.fringe})
        for (const InkPixel &p : *list)
            moments.Add(p.x, p.y, p.weight);
    return moments.Centroid();
}

std::vector<PixelPointF> FindMarkers(CInkReader &ink, const CFrameRegion &region, int minSize, int maxSize)
{
    minSize = std::max(minSize, 1);
    maxSize = std::max(maxSize, minSize);
    // Blobs too small or too large even for a few markers touching are let go as they end.
    const std::vector<BlobStats> blobs = FindBlobs(ink, region, [&](const BlobStats &b) {
        // Twice maxSize lets clusters through to be split; a lone marker is held to maxSize itself
        // further down.
        return b.Across() >= minSize && b.Across() <= 2 * maxSize && b.weight > 0;
    });
    std::vector<std::int64_t> areas;
    std::vector<int> across;
    // Only blobs within the limits set the typical size, so long clusters do not raise it.
    for (const BlobStats &b : blobs)
        if (b.Across() >= minSize && b.Across() <= maxSize) {
            areas.push_back(b.pixels);
            across.push_back(b.Across());
        }
    const double typicalPixels = Median(areas), typicalAcross = Median(across);
    std::vector<PixelPointF> points;
    for (const BlobStats &b : blobs) {
        const int k = MarkersInBlob(b, typicalPixels, typicalAcross);
        if (k == 1) {
            // A blob that is too large and could not be read as a cluster gives no point.
            if (b.Across() <= maxSize)
                points.push_back(MarkerCentre(ink, region, b));
            continue;
        }
        const BlobPixels pixels = CollectPixels(ink, region, b);
        // k distinct starting centres need at least k pixels.
        if (int(pixels.inside.size()) < k)
            continue;
        for (const PixelPointF &c : SplitCentres(pixels.inside, k))
            points.push_back(c);
    }
    return points;
}
