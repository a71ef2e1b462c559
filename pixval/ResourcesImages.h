#pragma once
// The pictures of the resources, drawn at start-up: the toolbar bitmap (nine 16 x 15 button
// images side by side in 16 colours).

#include <QImage>
#include <QVector>

inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;
inline constexpr int kToolbarImageCount = 9;

// The sixteen colours of the standard VGA palette, the toolbar bitmap's colour table.
QVector<QRgb> SixteenColorTable();

// 144 x 15, Format_Indexed8 with the sixteen-colour table.
QImage DrawToolbarBitmap();
