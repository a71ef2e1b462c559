#pragma once

#include "extract/LabColor.h"

#include <cstdint>
#include <vector>

// Which pixels hold the ink being looked for, and how much of it: a pixel matches when its
// distance to the ink in L*a*b* is at most the tolerance; its weight is the share of ink in it,
// read off the line from the background to the ink, so an anti-aliased edge counts by the ink
// it holds. Colours are 0x00RRGGBB.
class CColorMatch {
public:
    static constexpr int kFullWeight = 254;

    CColorMatch(std::uint32_t ink, std::uint32_t background, double tolerance);

    // 0 when the colour does not match, else 1 ... kFullWeight. Remembers recent colours, so
    // pictures of few colours (drawn plots) cost one comparison a pixel.
    int Weight(std::uint32_t rgb)
    {
        rgb &= 0xFFFFFFu;
        if (rgb == m_lastColor)
            return m_lastWeight;
        std::uint32_t &slot = m_cache[Hash(rgb)];
        int weight;
        if ((slot >> 8) == rgb && (slot & 0xFF) != kEmpty)
            weight = int(slot & 0xFF);
        else {
            weight = Compute(rgb);
            slot = (rgb << 8) | std::uint32_t(weight);
        }
        m_lastColor = rgb;
        m_lastWeight = weight;
        return weight;
    }

    // Without the cache: what Weight gives.
    int Compute(std::uint32_t rgb) const;
    // The share of ink in any colour that lies near the line from the background to the ink (an
    // anti-aliased edge too faint to match), 0 ... kFullWeight; 0 for other colours. Remembers
    // colours as Weight does.
    int Share(std::uint32_t rgb)
    {
        rgb &= 0xFFFFFFu;
        std::uint32_t &slot = m_shareCache[Hash(rgb)];
        if ((slot >> 8) == rgb && (slot & 0xFF) != kEmpty)
            return int(slot & 0xFF);
        const int share = ComputeShare(rgb);
        slot = (rgb << 8) | std::uint32_t(share);
        return share;
    }
    int ComputeShare(std::uint32_t rgb) const;

    std::uint32_t Background() const { return m_backgroundRgb; }

private:
    static constexpr std::uint32_t kEmpty = 0xFF;
    static constexpr int kCacheBits = 16;
    static std::uint32_t Hash(std::uint32_t rgb) { return (rgb * 2654435761u) >> (32 - kCacheBits); }

    // Where the colour lies from the background (0) to the ink (1), and how far off that line.
    double ShareOf(std::uint32_t rgb, double &offLine) const;

    std::uint32_t m_inkRgb;
    std::uint32_t m_backgroundRgb;
    LabColor m_ink;
    double m_tolerance;
    std::vector<std::uint32_t> m_cache;
    std::vector<std::uint32_t> m_shareCache;
    std::uint32_t m_lastColor = 0xFFFFFFFFu;
    int m_lastWeight = 0;
};
