#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One entry of a logical palette, in the order GDI keeps it.
struct PALETTEENTRY {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;

    friend bool operator==(const PALETTEENTRY &, const PALETTEENTRY &) = default;
};

// A logical palette object: up to 256 colours, made from entries. While it holds a palette it
// stands for the GDI palette handle; deleting the object (or DeleteObject) gives the palette up.
// Realizing it has no visible effect on a true-colour display: painting uses the picture's own
// colour table.
class CPalette {
public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::uint16_t kPaletteVersion = 0x300;

    CPalette() = default;
    CPalette(const CPalette &) = delete;
    CPalette &operator=(const CPalette &) = delete;
    CPalette(CPalette &&other) noexcept;
    CPalette &operator=(CPalette &&other) noexcept;
    ~CPalette() = default;

    // Creates the palette from 1 to 256 entries. Fails, leaving the object as it was, when the
    // object already holds a palette, when there are no entries or more than 256, or when the
    // version is not 0x300.
    bool CreatePalette(std::span<const PALETTEENTRY> entries, std::uint16_t version = kPaletteVersion);
    bool DeleteObject();

    // Non-null exactly while the object holds a palette, as the handle would be.
    const void *GetSafeHandle() const;
    bool HasPalette() const { return m_created; }

    int GetEntryCount() const;
    // Copies up to count entries from start; gives the number copied.
    unsigned GetPaletteEntries(unsigned start, unsigned count, PALETTEENTRY *entries) const;
    std::span<const PALETTEENTRY> Entries() const { return m_entries; }
    // Index of the entry closest to the colour (squared distance in RGB); 0 when empty.
    unsigned GetNearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

    // Number of entries mapped into the system palette: nothing changes on this display.
    unsigned RealizePalette() const { return 0; }

private:
    std::vector<PALETTEENTRY> m_entries;
    bool m_created = false;
};
