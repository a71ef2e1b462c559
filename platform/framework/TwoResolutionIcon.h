#pragma once

// An icon drawn twice, at its size and at twice the resolution: the large drawing is shown where
// the display's device-pixel ratio is kLargeDrawingFromRatio or more, the normal one elsewhere,
// so that a display of ratio 1 shows exactly the normal drawing.

#include <QIcon>
#include <QPixmap>

inline constexpr qreal kLargeDrawingFromRatio = 1.5;

QIcon TwoResolutionIcon(const QPixmap &normal, const QPixmap &large);
