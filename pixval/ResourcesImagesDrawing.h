#pragma once
// What the two sizes of toolbar pictures share: the VGA colours by their usual names and the
// strip the nine images are drawn into.

#include "ResourcesImages.h"

#include <QColor>
#include <QPainter>
#include <QSize>

namespace vga {
inline const QColor kBlack(0, 0, 0), kDarkBlue(0, 0, 128), kDarkYellow(128, 128, 0), kGrey(128, 128, 128),
    kLightGrey(192, 192, 192), kRed(255, 0, 0), kBlue(0, 0, 255), kYellow(255, 255, 0), kWhite(255, 255, 255),
    kCyan(0, 255, 255);
} // namespace vga

using ToolbarImagePainter = void (*)(QPainter &);

// The images side by side on light grey, each clipped to its own cell, in the sixteen colours.
QImage DrawToolbarStrip(QSize image, const ToolbarImagePainter (&painters)[kToolbarImageCount]);
