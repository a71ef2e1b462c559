/*
 * Holds a logical palette as a list of entries and a flag that stands for its handle. Creating
 * sets both, and deleting or moving away clears both, so the emptied object can create a palette
 * again.
 */
#include "gdi/Palette.h"

#include <algorithm>
#include <utility>

CPalette::CPalette(CPalette &&other) noexcept
    : m_entries(std::move(other.m_entries)), m_created(std::exchange(other.m_created, false))
{
    other.m_entries.clear();
}

CPalette &CPalette::operator=(CPalette &&other) noexcept
{
    // Without this test a move onto itself would clear the entries it was meant to keep.
    if (this != &other) {
        m_entries = std::move(other.m_entries);
        other.m_entries.clear();
        m_created = std::exchange(other.m_created, false);
    }
    return *this;
}

bool CPalette::CreatePalette(std::span<const PALETTEENTRY> entries, std::uint16_t version)
{
    if (m_created || version != kPaletteVersion || entries.empty() || entries.size() > kMaxEntries)
        return false;
    m_entries.assign(entries.begin(), entries.end());
    m_created = true;
    return true;
}

bool CPalette::DeleteObject()
{
    if (!m_created)
        return false;
    m_entries.clear();
    m_created = false;
    return true;
}

const void *CPalette::GetSafeHandle() const { return m_created ? static_cast<const void *>(this) : nullptr; }

int CPalette::GetEntryCount() const { return static_cast<int>(m_entries.size()); }

unsigned CPalette::GetPaletteEntries(unsigned start, unsigned count, PALETTEENTRY *entries) const
{
    if (start >= m_entries.size() || entries == nullptr)
        return 0;
    // start is below the size here, so the subtraction cannot wrap: 20 entries asked for from 250
    // of 256 give 6.
    const auto n = std::min<std::size_t>(count, m_entries.size() - start);
    std::copy_n(m_entries.begin() + start, n, entries);
    return static_cast<unsigned>(n);
}

unsigned CPalette::GetNearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const
{
    unsigned best = 0;
    // A negative distance means no entry has been measured yet, so the first one is always taken.
    // On equal distances the lower index stays.
    long bestDistance = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const long dr = long(m_entries[i].peRed) - red;
        const long dg = long(m_entries[i].peGreen) - green;
        const long db = long(m_entries[i].peBlue) - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<unsigned>(i);
        }
    }
    return best;
}
