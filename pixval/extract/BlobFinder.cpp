#include "extract/BlobFinder.h"

#include <algorithm>

void BlobStats::Add(const BlobStats &o)
{
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
    pixels += o.pixels;
    weight += o.weight;
    weightX += o.weightX;
    weightY += o.weightY;
}

namespace {

struct Run {
    int start, end; // [start, end)
    std::uint32_t label;
};

// The sets of the runs of the row above and of the current row. Once a row is labelled, the
// blobs none of its runs reaches are complete: they are handed out and the rest compacted, so
// the sets never hold more than two rows of runs.
class CUnionFind {
public:
    std::uint32_t Make(const BlobStats &stats)
    {
        m_parent.push_back(std::uint32_t(m_parent.size()));
        m_stats.push_back(stats);
        return m_parent.back();
    }
    std::uint32_t Find(std::uint32_t a)
    {
        while (m_parent[a] != a) {
            m_parent[a] = m_parent[m_parent[a]];
            a = m_parent[a];
        }
        return a;
    }
    void Join(std::uint32_t a, std::uint32_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b)
            return;
        if (a > b)
            std::swap(a, b);
        m_parent[b] = a;
        m_stats[a].Add(m_stats[b]);
    }
    // Keeps the blobs of the row's runs, relabelling the runs; every other blob is complete and
    // goes to `done` when `keep` takes it.
    void KeepOnly(std::vector<Run> &row, std::vector<BlobStats> &done,
                  const std::function<bool(const BlobStats &)> &keep)
    {
        constexpr std::uint32_t kGone = 0xFFFFFFFFu;
        std::vector<std::uint32_t> &kept = m_scratch;
        kept.assign(m_parent.size(), kGone);
        std::vector<std::uint32_t> &parent = m_nextParent;
        std::vector<BlobStats> &stats = m_nextStats;
        parent.clear();
        stats.clear();
        for (Run &r : row) {
            const std::uint32_t root = Find(r.label);
            if (kept[root] == kGone) {
                kept[root] = std::uint32_t(parent.size());
                parent.push_back(kept[root]);
                stats.push_back(m_stats[root]);
            }
            r.label = kept[root];
        }
        for (std::uint32_t i = 0; i < m_parent.size(); ++i)
            if (m_parent[i] == i && kept[i] == kGone && (!keep || keep(m_stats[i])))
                done.push_back(m_stats[i]);
        m_parent.swap(parent);
        m_stats.swap(stats);
    }

private:
    std::vector<std::uint32_t> m_parent;
    std::vector<BlobStats> m_stats;
    std::vector<std::uint32_t> m_scratch;
    // The next row's sets, built in buffers kept from row to row.
    std::vector<std::uint32_t> m_nextParent;
    std::vector<BlobStats> m_nextStats;
};

BlobStats RunStats(const std::uint8_t *weights, int x0, int start, int end, int y)
{
    BlobStats s;
    s.left = start;
    s.right = end - 1;
    s.top = s.bottom = y;
    s.pixels = end - start;
    s.seedX = start;
    s.seedY = y;
    double w = 0, wx = 0;
    for (int x = start; x < end; ++x) {
        const double v = weights[x - x0];
        w += v;
        wx += v * x;
    }
    s.weight = w;
    s.weightX = wx;
    s.weightY = w * y;
    return s;
}

} // namespace

std::vector<BlobStats> FindBlobs(CInkReader &ink, const CFrameRegion &region,
                                 const std::function<bool(const BlobStats &)> &keep)
{
    CUnionFind sets;
    std::vector<BlobStats> blobs;
    std::vector<std::uint8_t> weights(std::size_t(region.Width()) + 1);
    std::vector<Run> above, current;
    for (int y = 0; y < region.Height(); ++y) {
        int x0, x1;
        region.RowSpan(y, x0, x1);
        current.clear();
        if (x0 < x1) {
            ink.RowWeights(y, x0, x1, weights.data());
            for (int x = x0; x < x1;) {
                if (!weights[std::size_t(x - x0)]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < x1 && weights[std::size_t(x - x0)])
                    ++x;
                current.push_back({start, x, sets.Make(RunStats(weights.data(), x0, start, x, y))});
            }
        }
        // Runs touch, diagonals included, when [start - 1, end] of one meets [start, end) of the other.
        std::size_t j = 0;
        for (const Run &r : current) {
            while (j < above.size() && above[j].end < r.start)
                ++j;
            for (std::size_t k = j; k < above.size() && above[k].start <= r.end; ++k)
                sets.Join(r.label, above[k].label);
        }
        sets.KeepOnly(current, blobs, keep);
        std::swap(above, current);
    }
    std::vector<Run> none;
    sets.KeepOnly(none, blobs, keep);
    return blobs;
}
