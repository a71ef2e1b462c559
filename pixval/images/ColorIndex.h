#pragma once

#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

// The distinct colours of a picture in the order they were first met, up to 256, with a fast
// lookup from a colour to its index. Colours are compared without their alpha byte.
class ColorIndex {
public:
    ColorIndex();

    // The colour's index, adding it when new; -1 when it is new and 256 colours are already held.
    int IndexOf(QRgb color)
    {
        color |= 0xFF000000u;
        if (color == m_lastColor)
            return m_lastIndex;
        std::uint32_t slot = Hash(color);
        while (m_slots[slot].index >= 0) {
            if (m_slots[slot].color == color)
                return Remember(color, m_slots[slot].index);
            slot = (slot + 1) & (kSlots - 1);
        }
        if (m_colors.size() == 256)
            return -1;
        const int index = int(m_colors.size());
        m_slots[slot] = {color, index};
        m_colors.push_back(color);
        return Remember(color, index);
    }

    const std::vector<QRgb> &Colors() const { return m_colors; }

private:
    static constexpr std::uint32_t kSlots = 1024; // a quarter full at most: short probes
    struct Slot {
        QRgb color = 0;
        int index = -1;
    };
    static std::uint32_t Hash(QRgb c) { return (c * 0x9E3779B1u) >> 22; }
    int Remember(QRgb color, int index)
    {
        m_lastColor = color;
        m_lastIndex = index;
        return index;
    }

    std::array<Slot, kSlots> m_slots;
    std::vector<QRgb> m_colors;
    QRgb m_lastColor = 0; // alpha 0: never a stored colour
    int m_lastIndex = -1;
};
