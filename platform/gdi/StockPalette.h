#pragma once

#include "gdi/Palette.h"

#include <array>

// The default palette (GetStockObject(DEFAULT_PALETTE)): the 20 static colours, in their usual
// order, the first ten dark and special colours, then the ten bright ones ending in white.
inline constexpr std::array<PALETTEENTRY, 20> kDefaultPaletteEntries = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

// A palette object holding the default palette.
const CPalette &DefaultPalette();
