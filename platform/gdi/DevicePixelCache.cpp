/*
 * Paints an area of device rows by copying the rows already held and calling back to convert the
 * rest. Follow drops everything when the source picture differs, so it has to run before Paint.
 * Paint first settles which columns the cache stands for, then walks the rows, and on a full
 * repaint MakeRoom and Keep store what was converted. Rows live in fixed-width slots of one pixel
 * block, so a change of columns invalidates every slot.
 */
#include "gdi/DevicePixelCache.h"

#include <algorithm>
#include <cstring>

namespace gdi {

DevicePixelCache::DevicePixelCache(std::size_t byteLimit) : m_limit(byteLimit) {}

void DevicePixelCache::Follow(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                              std::uint32_t firstMemoryRow, std::uint32_t rowsHeld)
{
    // The picture's rows are compared by address and size only, the header bytes by content;
    // pixels changed in place therefore need a call to Clear.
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
    m_pixels.reset();
    m_capacity = 0;
    m_freeSlots.clear();
    m_slotsUsed = 0;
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
    // Exactly the limit still passes: at 32 MiB, 4096 x 2048 pixels are cached and 4096 x 2049 are
    // converted directly, leaving the kept rows alone.
    if (width * std::size_t(rows) * sizeof(std::uint32_t) > m_limit) {
        convert(area.top, area.bottom);
        return;
    }
    const std::int64_t first = area.left - area.origin.x();
    if (!Holds(first, area.xs)) {
        // A small area beside the kept one, as a resize or a scroll across uncovers, is painted
        // without the cache; a larger one, or the same one painted twice, starts it again.
        const Missed missed{first, area.top - area.origin.y(), width, rows};
        // With 1000 columns by 800 rows kept, a 300 x 800 area counts as 480000 against 800000 and
        // bypasses the cache once; 500 x 800 reaches 800000 and restarts it.
        if (!m_columns.empty() && 2 * width * std::size_t(rows) < m_columns.size() * m_rowsAllowed &&
            missed != m_lastMissed) {
            m_lastMissed = missed;
            convert(area.top, area.bottom);
            return;
        }
        m_rows.clear();
        m_freeSlots.clear();
        m_slotsUsed = 0;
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
    // Must come before any row is copied or kept, since it may replace the pixel block and Keep
    // does not check capacity.
    if (keeps)
        MakeRoom(area);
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
        // Converts the gap before this kept row. For rows 0 to 9 with 3 and 4 kept, [0, 3) is
        // converted here and [5, 10) by the last flush.
        flush(d);
        missingFrom = d + 1;
        auto *out = reinterpret_cast<std::uint32_t *>(area.bits + std::ptrdiff_t(d) * area.stride) + area.left;
        std::memcpy(out, Slot(kept->second.slot) + offset, width * sizeof *out);
        ++m_rowsCopied;
    }
    flush(area.bottom);
}

void DevicePixelCache::MakeRoom(const Area &area)
{
    const std::int64_t first = area.top - area.origin.y(), last = area.bottom - area.origin.y();
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (row->first >= first && row->first < last) {
            ++row;
            continue;
        }
        m_freeSlots.push_back(row->second.slot);
        row = m_rows.erase(row);
    }
    const std::size_t width = m_columns.size();
    const std::size_t needed = width * std::size_t(last - first);
    if (needed <= m_capacity)
        return;
    // The slots in use keep their places in the larger block.
    auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(needed);
    // This fits because a full repaint has at least as many rows as any since the columns changed,
    // so no more slots than that are in use.
    if (m_slotsUsed > 0)
        std::memcpy(pixels.get(), m_pixels.get(), m_slotsUsed * width * sizeof(std::uint32_t));
    m_pixels = std::move(pixels);
    m_capacity = needed;
}

void DevicePixelCache::Keep(const Area &area, std::int64_t from, std::int64_t to, const DeviceAxis &ay)
{
    const std::size_t width = m_columns.size();
    for (std::int64_t d = from; d < to; ++d) {
        // A row already present but showing another picture line keeps its slot and is
        // overwritten.
        auto [row, added] = m_rows.try_emplace(d - area.origin.y());
        if (added) {
            // Taking freed slots first keeps m_slotsUsed within the row count MakeRoom allowed
            // for.
            if (!m_freeSlots.empty()) {
                row->second.slot = m_freeSlots.back();
                m_freeSlots.pop_back();
            } else {
                row->second.slot = m_slotsUsed++;
            }
        }
        row->second.line = ay.PictureAt(d);
        // Reads back what convert has just written to the device, so it has to run after it.
        const auto *in =
            reinterpret_cast<const std::uint32_t *>(area.bits + std::ptrdiff_t(d) * area.stride) + area.left;
        std::memcpy(Slot(row->second.slot), in, width * sizeof *in);
    }
}

} // namespace gdi
