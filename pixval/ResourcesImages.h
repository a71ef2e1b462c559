#pragma once
// The pictures of the resources, drawn at start-up: the toolbar bitmap (nine 16 x 15 button
// images side by side in 16 colours) and the same nine drawn at twice the resolution, 32 x 30,
// for displays of a device-pixel ratio of 1.5 or more.

#include <QImage>
#include <QVector>

inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;
inline constexpr int kToolbarImageCount = 9;
inline constexpr int kLargeToolbarImageWidth = 2 * kToolbarImageWidth;
inline constexpr int kLargeToolbarImageHeight = 2 * kToolbarImageHeight;

// The sixteen colours of the standard VGA palette, the toolbar bitmap's colour table.
QVector<QRgb> SixteenColorTable();

// 144 x 15, Format_Indexed8 with the sixteen-colour table.
QImage DrawToolbarBitmap();
// 288 x 30, in the same format and colours.
QImage DrawLargeToolbarBitmap();
