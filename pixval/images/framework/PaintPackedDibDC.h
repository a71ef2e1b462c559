#pragma once

#include "images/PackedDib.h"

class CDC;
class CPalette;

// Paints the picture into the framework's device context with the picture's palette selected:
// unstretched when both rectangles have the same size, stretched otherwise. Gives the number of
// scan lines drawn; 0 for the empty block.
int PaintPackedDib(CDC &dc, const DibRect &dest, const PackedDib &dib, const DibRect &source, CPalette *palette);
