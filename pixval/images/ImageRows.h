#pragma once

#include <QImage>

#include <functional>

// Hands each line of the picture, from the top, to `line` as 0xAARRGGBB pixels that are not
// premultiplied. Lines of other formats are converted a band at a time, so no second copy of
// the whole picture is made. False when a band cannot be converted (no memory) or `line` asks to
// stop by giving false.
bool ForEachArgbLine(const QImage &image, const std::function<bool(int y, const QRgb *pixels)> &line);
// The same for the lines from `top` up to but not including `bottom`.
bool ForEachArgbLine(const QImage &image, int top, int bottom,
                     const std::function<bool(int y, const QRgb *pixels)> &line);

// The colour laid over white by its alpha, with alpha 0xFF.
inline QRgb OverWhite(QRgb c)
{
    const unsigned a = unsigned(qAlpha(c));
    if (a == 255)
        return c;
    const auto mix = [a](unsigned v) { return (v * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(int(mix(unsigned(qRed(c)))), int(mix(unsigned(qGreen(c)))), int(mix(unsigned(qBlue(c)))));
}
