#pragma once

// Snap to Marker: the centre of the marker a click lands on, found in the picture's pixels
// around the click. The marker is the compact blob of pixels that differ clearly from the
// background around it; its centre is the blob's centroid weighted by each pixel's ink, so
// anti-aliased edges count by how much they hold. An open marker counts with its inside, as if
// filled; a line running through a marker is cut off where it joins it. The blob statistics are
// here for any search that weighs blobs of ink the same way.

#include "core/PixelPoint.h"

#include <cstdint>
#include <optional>
#include <vector>

// A rectangle of picture pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Picture pixels of a rectangle as 0xFFRRGGBB, row by row from its top-left.
struct PicturePixels {
    PixelRect area;
    std::vector<std::uint32_t> rgb;

    std::uint32_t At(int x, int y) const
    {
        return rgb[std::size_t(y - area.top) * std::size_t(area.width) + std::size_t(x - area.left)];
    }
};

// A marker is found within kMarkerWindow x kMarkerWindow pixels, first around the click, then
// around a marker that window cut off. MarkerSearchArea holds every pixel either may take,
// inside the picture.
inline constexpr int kMarkerWindow = 41;
PixelRect MarkerSearchArea(PixelPoint click, int pictureWidth, int pictureHeight);

// The background of a window: the median colour of its outermost pixels, and how far those
// pixels stray from it (a standard deviation's worth, in levels of 0..255).
struct WindowBackground {
    int red = 255, green = 255, blue = 255;
    double noise = 0.0;
};
WindowBackground BorderBackground(const PicturePixels &pixels);

// How much a pixel differs from the background: its largest channel difference, 0..255.
int Contrast(std::uint32_t rgb, const WindowBackground &background);

// The weights and first and second moments of a blob's pixels, pixel centres at whole numbers.
struct BlobMoments {
    double weight = 0.0;
    double sx = 0.0, sy = 0.0;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;

    void Add(double x, double y, double w);
    PixelPointF Centroid() const;
    // The ratio of the blob's longest spread to its shortest (1 for a disc or a square); large
    // for lines and words.
    double Elongation() const;
};

// The centre of the marker the click lands on or lies within `reach` picture pixels of, from
// the pixels of MarkerSearchArea around the click (any rectangle holding it serves too; less
// near the picture's edge is taken as the edge).
// None for a click on the background, a line alone, an axis, text, or a blob the window cannot
// hold.
std::optional<PixelPointF> SnapToMarker(const PicturePixels &pixels, PixelPointF click, double reach);
