/*
 * Reduces a picture to a small palette and matches colours to palette entries. MedianCutPalette
 * gathers the pixels into bins, then repeatedly splits boxes, which are index ranges over the one
 * shared bins vector, and averages each box. NearestColor sorts its palette by green once, then
 * answers from a small cache and searches the sorted entries on a miss. The two parts share no
 * state.
 */
#include "images/ColorQuantizer.h"

#include "images/ImageRows.h"

#include <algorithm>
#include <limits>

namespace {

struct Bin {
    std::uint32_t key; // r, g, b at six bits each
    std::uint32_t pixels;
    // Sums of the full eight-bit values, so the means are not limited to six-bit steps.
    std::uint64_t r, g, b;
    // Axis 0 is red, 1 green, 2 blue, by shifts of 12, 6 and 0.
    int Channel(int axis) const { return int(key >> (12 - 6 * axis)) & 63; }
};

// The boxes split the bins among them without gap or overlap; each holds at least one bin.
struct Box {
    std::size_t begin, end; // bins
    std::uint64_t pixels;
    int axis;  // the widest channel
    int width; // its range
};

// The range must not be empty, or the width would come out negative.
Box Measure(const std::vector<Bin> &bins, std::size_t begin, std::size_t end)
{
    int lo[3] = {63, 63, 63}, hi[3] = {0, 0, 0};
    std::uint64_t pixels = 0;
    for (std::size_t i = begin; i < end; ++i) {
        pixels += bins[i].pixels;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], bins[i].Channel(a));
            hi[a] = std::max(hi[a], bins[i].Channel(a));
        }
    }
    // On equal ranges the earlier channel stays, red before green before blue.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (hi[a] - lo[a] > hi[axis] - lo[axis])
            axis = a;
    return {begin, end, pixels, axis, hi[axis] - lo[axis]};
}

} // namespace

std::vector<QRgb> MedianCutPalette(const QImage &image, int count)
{
    std::vector<std::uint32_t> slot(1u << 18, 0); // bin number + 1 for each six-bit colour
    std::vector<Bin> bins;
    ForEachArgbLine(image, [&](int, const QRgb *pixels) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = OverWhite(pixels[x]);
            // For example (255, 128, 3) becomes 63, 32, 0 and so the key 63 * 4096 + 32 * 64 =
            // 260096.
            const std::uint32_t key = (std::uint32_t(qRed(c) >> 2) << 12) | (std::uint32_t(qGreen(c) >> 2) << 6) |
                                      std::uint32_t(qBlue(c) >> 2);
            if (slot[key] == 0) {
                bins.push_back({key, 0, 0, 0, 0});
                slot[key] = std::uint32_t(bins.size());
            }
            Bin &bin = bins[slot[key] - 1];
            ++bin.pixels;
            bin.r += std::uint64_t(qRed(c));
            bin.g += std::uint64_t(qGreen(c));
            bin.b += std::uint64_t(qBlue(c));
        }
        return true;
    });
    if (bins.empty())
        return {};
    std::vector<Box> boxes{Measure(bins, 0, bins.size())};
    while (int(boxes.size()) < count) {
        auto widest = boxes.end();
        std::uint64_t best = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            // Distinct bins differ in some channel, so a box of several bins has a width of at
            // least 1 and a weight above 0.
            const std::uint64_t weight = it->pixels * std::uint64_t(it->width);
            if (it->end - it->begin > 1 && weight > best) {
                best = weight;
                widest = it;
            }
        }
        if (widest == boxes.end())
            break; // every box is one bin
        const Box box = *widest;
        // Sorting inside the box's own range leaves the ranges of the other boxes valid.
        std::sort(bins.begin() + std::ptrdiff_t(box.begin), bins.begin() + std::ptrdiff_t(box.end),
                  [axis = box.axis](const Bin &a, const Bin &b) { return a.Channel(axis) < b.Channel(axis); });
        std::uint64_t below = 0;
        std::size_t cut = box.begin;
        // Bins go left while they fit in half the pixels: with counts 2, 2, 2, 2 the half is 4 and
        // the cut falls after the second. Stopping one short of the end keeps the right side from
        // being empty.
        while (cut + 1 < box.end && below + bins[cut].pixels <= box.pixels / 2)
            below += bins[cut++].pixels;
        // A first bin heavier than half, as in 5, 1, 1, still goes left alone, so both sides have
        // a bin.
        if (cut == box.begin)
            ++cut;
        *widest = Measure(bins, box.begin, cut);
        // Appending may invalidate the iterator, which is why the left part was stored through it
        // first.
        boxes.push_back(Measure(bins, cut, box.end));
    }
    std::vector<QRgb> palette;
    palette.reserve(boxes.size());
    for (const Box &box : boxes) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            r += bins[i].r;
            g += bins[i].g;
            b += bins[i].b;
        }
        // Half the divisor is added to round: a sum of 5 over 2 pixels gives 3. A box has at least
        // one pixel, so the divisor is not zero.
        const auto mean = [&](std::uint64_t sum) { return int((sum + box.pixels / 2) / box.pixels); };
        palette.push_back(qRgb(mean(r), mean(g), mean(b)));
    }
    return palette;
}

NearestColor::NearestColor(std::span<const QRgb> palette) : m_cache(1u << 14)
{
    // Entries past the 256th are left out, as an index must fit in a byte.
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i)
        m_byGreen.push_back({qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]), std::uint8_t(i)});
    std::stable_sort(m_byGreen.begin(), m_byGreen.end(), [](const Entry &a, const Entry &b) { return a.g < b.g; });
}

std::uint8_t NearestColor::operator()(QRgb color)
{
    color |= 0xFF000000u;
    // The top 14 bits of the product pick one of the 1 << 14 slots, so shift and cache size must
    // change together. Colours sharing a slot replace each other.
    Cached &cached = m_cache[((color & 0xFFFFFFu) * 0x9E3779B1u) >> 18];
    if (cached.color != color)
        cached = {color, Search(color)};
    return cached.index;
}

std::uint8_t NearestColor::Search(QRgb color) const
{
    if (m_byGreen.empty())
        return 0;
    const int r = qRed(color), g = qGreen(color), b = qBlue(color);
    long best = std::numeric_limits<long>::max();
    std::uint8_t index = 0;
    const auto consider = [&](const Entry &e) {
        const long d = long(e.r - r) * (e.r - r) + long(e.g - g) * (e.g - g) + long(e.b - b) * (e.b - b);
        // Entries are met in order of green, not of index, so ties must be settled by index here.
        if (d < best || (d == best && e.index < index)) {
            best = d;
            index = e.index;
        }
    };
    const auto start =
        std::lower_bound(m_byGreen.begin(), m_byGreen.end(), g, [](const Entry &e, int value) { return e.g < value; });
    // With a best of 25, an entry 6 away in green (36) ends the walk, while one exactly 5 away is
    // still considered, since it may tie with a lower index.
    for (auto it = start; it != m_byGreen.end() && long(it->g - g) * (it->g - g) <= best; ++it)
        consider(*it);
    for (auto it = start; it != m_byGreen.begin();) {
        --it;
        if (long(g - it->g) * (g - it->g) > best)
            break;
        consider(*it);
    }
    return index;
}
