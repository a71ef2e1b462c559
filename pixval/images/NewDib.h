#pragma once

#include "images/PackedDib.h"

#include <QRgb>

#include <span>

// A bottom-up picture with a 40-byte header: planes 1, no compression, image size and colours
// used filled in, the rest 0. The colour table and rows are left for the caller; the block is
// `slack` bytes longer than the picture needs. Empty when the memory cannot be had.
PackedDib NewPackedDib(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t colorCount,
                       std::size_t slack = 0);

// The 40-byte header alone of such a picture of no colours, its image size 0: what a picture
// that is never decoded declares, for the picture check to judge.
PackedDib PackedDibHeaderOnly(std::int32_t width, std::int32_t height, std::uint16_t bitCount);

// Writes the colours (0xAARRGGBB, alpha ignored) as the picture's RGBQUADs.
void WriteColorTable(PackedDib &dib, std::span<const QRgb> colors);

// Gives an 8-bit picture made with a table of 256 entries the table given (1 ... 256 colours),
// its rows moved up to lie right behind it; the block keeps its length.
void SetColorTable(PackedDib &dib, std::span<const QRgb> table);

// Row y of the picture counted from its top line.
std::uint8_t *TopDownRow(PackedDib &dib, std::int32_t y);
