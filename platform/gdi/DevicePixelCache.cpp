#include "gdi/DevicePixelCache.h"

#include <algorithm>
#include <cstring>

namespace gdi {

DevicePixelCache::DevicePixelCache(std::size_t byteLimit) : m_limit(byteLimit) {}

void DevicePixelCache::Follow(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                              std::uint32_t firstMemoryRow, std::uint32_t rowsHeld)
{
    if (bits.data() == m_bitsData && bits.size() == m_bitsSize && firstMemoryRow == m_firstMemoryRow &&
        rowsHeld == m_rowsHeld && std::ranges::equal(info, m_info))
        return;
    Clear();
    m_bitsData = bits.data();
    m_bitsSize = bits.size();
    m_firstMemoryRow = firstMemoryRow;
    m_rowsHeld = rowsHeld;
    m_info.assign(info.begin(), info.end());
}

void DevicePixelCache::Clear()
{
    m_rows.clear();
    m_columns.clear();
    m_bytes = 0;
    m_rowsAllowed = 0;
    m_bitsData = nullptr;
    m_bitsSize = 0;
    m_info.clear();
}

bool DevicePixelCache::Holds(std::int64_t first, std::span<const std::int64_t> xs) const
{
    if (m_columns.empty() || first < m_firstColumn ||
        first + std::int64_t(xs.size()) > m_firstColumn + std::int64_t(m_columns.size()))
        return false;
    return std::ranges::equal(xs, std::span(m_columns).subspan(std::size_t(first - m_firstColumn), xs.size()));
}

void DevicePixelCache::Paint(const Area &area, const DeviceAxis &ay,
                             const std::function<void(std::int64_t from, std::int64_t to)> &convert)
{
    const std::size_t width = area.xs.size();
    const std::int64_t rows = area.bottom - area.top;
    if (width == 0 || rows <= 0)
        return;
    if (width * std::size_t(rows) * sizeof(std::uint32_t) > m_limit) {
        convert(area.top, area.bottom);
        return;
    }
    const std::int64_t first = area.left - area.origin.x();
    if (!Holds(first, area.xs)) {
        // A small area beside the kept one, as a resize or a scroll across uncovers, is painted
        // without the cache; a larger one, or the same one painted twice, starts it again.
        const Missed missed{first, area.top - area.origin.y(), width, rows};
        if (!m_columns.empty() && 2 * width * std::size_t(rows) < m_columns.size() * m_rowsAllowed &&
            missed != m_lastMissed) {
            m_lastMissed = missed;
            convert(area.top, area.bottom);
            return;
        }
        m_rows.clear();
        m_bytes = 0;
        m_rowsAllowed = 0;
        m_firstColumn = first;
        m_columns.assign(area.xs.begin(), area.xs.end());
    }
    m_rowsAllowed = std::max(m_rowsAllowed, std::size_t(rows));
    const auto offset = std::size_t(first - m_firstColumn);
    // Only an area as large as any painted since the columns changed, a full repaint, keeps what it
    // converts: a scroll's strip is converted as before, and the repaint after it keeps its rows.
    const bool keeps = width == m_columns.size() && std::size_t(rows) >= m_rowsAllowed;
    // Rows [missingFrom, the current one) are still to convert; none when it is the current one.
    std::int64_t missingFrom = area.top;
    auto flush = [&](std::int64_t to) {
        if (missingFrom < to) {
            convert(missingFrom, to);
            if (keeps)
                Keep(area, missingFrom, to, ay);
        }
    };
    for (std::int64_t d = area.top; d < area.bottom; ++d) {
        const auto kept = m_rows.find(d - area.origin.y());
        if (kept == m_rows.end() || kept->second.line != ay.PictureAt(d))
            continue;
        flush(d);
        missingFrom = d + 1;
        auto *out = reinterpret_cast<std::uint32_t *>(area.bits + std::ptrdiff_t(d) * area.stride) + area.left;
        std::memcpy(out, kept->second.pixels.data() + offset, width * sizeof *out);
        ++m_rowsCopied;
    }
    flush(area.bottom);
    if (keeps)
        Trim((area.top + area.bottom) / 2 - area.origin.y());
}

void DevicePixelCache::Keep(const Area &area, std::int64_t from, std::int64_t to, const DeviceAxis &ay)
{
    const std::size_t width = m_columns.size();
    for (std::int64_t d = from; d < to; ++d) {
        Row &row = m_rows[d - area.origin.y()];
        if (row.pixels.empty()) {
            row.pixels.resize(width);
            m_bytes += width * sizeof(std::uint32_t);
        }
        row.line = ay.PictureAt(d);
        const auto *in =
            reinterpret_cast<const std::uint32_t *>(area.bits + std::ptrdiff_t(d) * area.stride) + area.left;
        std::memcpy(row.pixels.data(), in, width * sizeof *in);
    }
}

// Drops the rows farthest from the area just painted, those scrolled out of sight.
void DevicePixelCache::Trim(std::int64_t centre)
{
    const std::size_t rowBytes = m_columns.size() * sizeof(std::uint32_t);
    const std::size_t allowed = std::min(m_rowsAllowed, rowBytes == 0 ? 0 : m_limit / rowBytes);
    while (m_rows.size() > allowed) {
        const auto last = std::prev(m_rows.end());
        const bool dropFirst = centre - m_rows.begin()->first > last->first - centre;
        m_rows.erase(dropFirst ? m_rows.begin() : last);
        m_bytes -= rowBytes;
    }
}

} // namespace gdi
