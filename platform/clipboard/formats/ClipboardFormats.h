#pragma once

// The clipboard formats the programs name: the clipboard calls take them, and a DDE execute's
// data is given as CF_TEXT.

inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned CF_BITMAP = 2;
inline constexpr unsigned CF_DIB = 8;
inline constexpr unsigned CF_PALETTE = 9;
