#include "gdi/ReducedDibCache.h"

#include "gdi/DibFormat.h"
#include "gdi/DibPainter.h"

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// Picture pixels read at once for a tile: a few megabytes, whatever the factor.
constexpr std::size_t kReadPixels = std::size_t(1) << 20;

// One reduced tile: for each screen line, the factor picture lines under it are taken and every
// screen pixel gets the average of the pixels of its block the picture holds; a pixel with
// none stays transparent.
QImage ReduceTile(std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info, int factor, int tx, int ty,
                  int width, int height)
{
    const int sx0 = tx * ReducedDibCache::kTile * factor, sy0 = ty * ReducedDibCache::kTile * factor;
    const int outW = std::min(ReducedDibCache::kTile, (width - sx0 + factor - 1) / factor);
    const int outH = std::min(ReducedDibCache::kTile, (height - sy0 + factor - 1) / factor);
    QImage tile(std::max(outW, 1), std::max(outH, 1), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const int srcW = std::min(outW * factor, width - sx0);
    // The picture lines are read for many screen lines at once: an RLE picture is decoded from
    // the start of its stream on every read, so one read per screen line would walk the stream
    // hundreds of times for each tile.
    const int linesPerRead = int(std::clamp<std::size_t>(
        kReadPixels / (std::size_t(std::max(srcW, 1)) * std::size_t(factor)), 1, std::size_t(std::max(outH, 1))));
    std::vector<std::uint32_t> lines(std::size_t(srcW) * std::size_t(factor) * std::size_t(linesPerRead));
    std::vector<std::uint32_t> sums(std::size_t(outW) * 4);
    bool opaque = outW > 0 && outH > 0;
    for (int j = 0; j < outH; ++j) {
        const int inRead = j % linesPerRead;
        if (inRead == 0) {
            std::fill(lines.begin(), lines.end(), 0u);
            ReadDibPixels(info, bits, sx0, sy0 + j * factor, srcW, std::min(linesPerRead, outH - j) * factor,
                          lines.data(), std::size_t(srcW));
        }
        std::fill(sums.begin(), sums.end(), 0u);
        for (int k = 0; k < factor; ++k) {
            const std::uint32_t *line =
                lines.data() + (std::size_t(inRead) * std::size_t(factor) + std::size_t(k)) * std::size_t(srcW);
            for (int x = 0; x < srcW; ++x) {
                const std::uint32_t px = line[x];
                if ((px >> 24) == 0)
                    continue;
                std::uint32_t *s = sums.data() + std::size_t(x / factor) * 4;
                s[0] += (px >> 16) & 0xFF;
                s[1] += (px >> 8) & 0xFF;
                s[2] += px & 0xFF;
                s[3] += 1;
            }
        }
        auto *out = reinterpret_cast<std::uint32_t *>(tile.scanLine(j));
        for (int i = 0; i < outW; ++i) {
            const std::uint32_t *s = sums.data() + std::size_t(i) * 4;
            const std::uint32_t n = s[3];
            if (n == 0) {
                opaque = false;
                continue;
            }
            out[i] = 0xFF000000u | (((s[0] + n / 2) / n) << 16) | (((s[1] + n / 2) / n) << 8) | ((s[2] + n / 2) / n);
        }
    }
    // A tile the picture covers whole is drawn as a plain copy, without blending.
    if (opaque)
        tile.reinterpretAsFormat(QImage::Format_RGB32);
    return tile;
}

} // namespace

ReducedDibCache::ReducedDibCache(std::size_t byteLimit) : m_limit(byteLimit) {}

void ReducedDibCache::Clear()
{
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

void ReducedDibCache::Follow(std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info)
{
    if (bits.data() == m_bitsData && bits.size() == m_bitsSize &&
        std::equal(info.begin(), info.end(), m_info.begin(), m_info.end()))
        return;
    Clear();
    m_bitsData = bits.data();
    m_bitsSize = bits.size();
    m_info.assign(info.begin(), info.end());
}

const QImage &ReducedDibCache::Tile(const Key &key, std::span<const std::uint8_t> bits,
                                    std::span<const std::uint8_t> info, int width, int height)
{
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        return m_entries.front().image;
    }
    const auto [factor, tx, ty] = key;
    QImage image = ReduceTile(bits, info, factor, tx, ty, width, height);
    const auto size = std::size_t(image.sizeInBytes());
    // The oldest tiles go first; the newest always stays, so a paint can draw it.
    while (!m_entries.empty() && m_bytes + size > m_limit) {
        m_bytes -= std::size_t(m_entries.back().image.sizeInBytes());
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
    m_entries.push_front(Entry{key, std::move(image)});
    m_index[key] = m_entries.begin();
    m_bytes += size;
    return m_entries.front().image;
}

int ReducedDibCache::Paint(QPainter &painter, QPoint origin, int factor, std::span<const std::uint8_t> bits,
                           std::span<const std::uint8_t> info)
{
    const auto f = ParseDibFormat(info);
    if (!f || factor < 2 || f->width > 32767 || f->AbsHeight() > 32767)
        return 0;
    Follow(bits, info);
    const int width = f->width, height = int(f->AbsHeight());
    const int reducedW = (width + factor - 1) / factor, reducedH = (height + factor - 1) / factor;
    const QRectF reach = PaintableArea(painter) & QRectF(origin, QSizeF(reducedW, reducedH));
    if (reach.isEmpty())
        return height;
    const int tx0 = int(std::floor((reach.left() - origin.x()) / kTile));
    const int tx1 = int(std::ceil((reach.right() - origin.x()) / kTile));
    const int ty0 = int(std::floor((reach.top() - origin.y()) / kTile));
    const int ty1 = int(std::ceil((reach.bottom() - origin.y()) / kTile));
    for (int ty = std::max(ty0, 0); ty < ty1; ++ty)
        for (int tx = std::max(tx0, 0); tx < tx1; ++tx) {
            // A copy shares the pixels and keeps them should a later tile push this one out.
            const QImage tile = Tile({factor, tx, ty}, bits, info, width, height);
            painter.drawImage(QPoint(origin.x() + tx * kTile, origin.y() + ty * kTile), tile);
        }
    return height;
}

} // namespace gdi
