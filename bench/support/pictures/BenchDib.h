#pragma once

// The large pictures the benchmarks measure, as packed DIBs (bottom-up, uncompressed).

#include "images/PackedDib.h"

#include <cstdint>
#include <vector>

// Ramp: entry i is blue c, green 255 - c, red c / 2 (c = i; 0 and 255 for two colours).
// Grey: entry i is grey level i.
enum class DibPalette { Ramp, Grey };

// The 40-byte info header and the colour table (none above 8 bits per pixel) of such a picture.
std::vector<std::uint8_t> DibHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, DibPalette palette);

// A picture with that header, its pixel rows not yet written: BenchDibPixels gives the first row
// (the bottom one), each PackedDibRowBytes(width, bits) long.
PackedDib MakeBenchDib(std::int32_t width, std::int32_t height, std::uint16_t bits, DibPalette palette);
std::uint8_t *BenchDibPixels(PackedDib &dib);
