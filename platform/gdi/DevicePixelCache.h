#pragma once

// The device pixels of the picture as last painted, kept row by row, so that painting the same
// area again (a resize, an expose, a window shown again) copies them instead of converting the
// picture once more. Rows are kept by their device position relative to the logical origin, so
// after a scroll the rows still shown are found where they moved and only the uncovered ones are
// converted. A kept row is used only when it shows the same picture line at the same picture
// column for every device column, so what is painted is exactly what converting would paint,
// whatever the zoom, scroll position or device-pixel ratio. The cache forgets everything when
// the picture's rows, header or colour table change. Only a full repaint (an area as large as any
// painted since the columns shown last changed) keeps what it converts, so a scroll step costs
// what it did; the cache holds about that area, and never more than its limit.

#include "gdi/DevicePixels.h"

#include <QPoint>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace gdi {

class DevicePixelCache {
public:
    explicit DevicePixelCache(std::size_t byteLimit = std::size_t(32) << 20);

    // Forgets everything when the picture is not the one the rows were painted from.
    void Follow(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits, std::uint32_t firstMemoryRow,
                std::uint32_t rowsHeld);
    void Clear();
    std::size_t Bytes() const { return m_capacity * sizeof(std::uint32_t); }
    // The device rows copied from the cache instead of converted, so far.
    std::size_t RowsCopied() const { return m_rowsCopied; }

    // An area of device rows [top, bottom), columns [left, left + xs.size()) showing the picture
    // columns xs; its device positions lie `origin` device pixels from the logical origin.
    struct Area {
        std::uint8_t *bits;
        qsizetype stride;
        std::int64_t left;
        std::span<const std::int64_t> xs;
        std::int64_t top, bottom;
        QPoint origin;
    };
    // Copies the rows it keeps for the area and has `convert` paint the others, device rows
    // [from, to), into the device; a full repaint keeps what was converted.
    void Paint(const Area &area, const DeviceAxis &ay,
               const std::function<void(std::int64_t from, std::int64_t to)> &convert);

private:
    struct Missed {
        std::int64_t column = 0, row = 0;
        std::size_t width = 0;
        std::int64_t rows = 0;
        bool operator==(const Missed &) const = default;
    };
    struct Row {
        std::int64_t line = 0; // the picture line it shows
        std::size_t slot = 0;  // its pixels at m_pixels + slot * m_columns.size()
    };
    // Whether the area's columns are among the kept ones, showing the same picture columns.
    bool Holds(std::int64_t first, std::span<const std::int64_t> xs) const;
    void Keep(const Area &area, std::int64_t from, std::int64_t to, const DeviceAxis &ay);
    // Before a full repaint: forgets the rows outside it and makes room for all of its rows.
    void MakeRoom(const Area &area);
    std::uint32_t *Slot(std::size_t slot) const { return m_pixels.get() + slot * m_columns.size(); }

    std::size_t m_limit;
    std::size_t m_rowsCopied = 0;
    std::size_t m_rowsAllowed = 0;             // the largest number of rows painted at once since the columns changed
    std::int64_t m_firstColumn = 0;            // the device column of m_columns[0], from the logical origin
    std::vector<std::int64_t> m_columns;       // the picture column each kept device column shows
    std::map<std::int64_t, Row> m_rows;        // by device row from the logical origin
    std::unique_ptr<std::uint32_t[]> m_pixels; // the kept rows' pixels, one slot a row
    std::size_t m_capacity = 0;                // pixels m_pixels holds
    std::vector<std::size_t> m_freeSlots;
    std::size_t m_slotsUsed = 0; // slots [0, m_slotsUsed) have been handed out
    Missed m_lastMissed;         // the last area painted without the cache
    const std::uint8_t *m_bitsData = nullptr;
    std::size_t m_bitsSize = 0;
    std::uint32_t m_firstMemoryRow = 0, m_rowsHeld = 0;
    std::vector<std::uint8_t> m_info;
};

} // namespace gdi
