/*
 * Builds the default palette on the first call and shares it.
 */
#include "gdi/StockPalette.h"

const CPalette &DefaultPalette()
{
    static const CPalette palette = [] {
        CPalette p;
        p.CreatePalette(kDefaultPaletteEntries);
        return p;
    }();
    return palette;
}
