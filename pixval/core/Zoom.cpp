/*
 * Holds the zoom table and the arithmetic between picture and screen pixels. Step indexes are
 * clamped before the table is read, and the integer mappings share one floor division, so negative
 * coordinates round the same way as positive ones.
 */
#include "core/Zoom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr std::array<Zoom, kZoomStepCount> kSteps{{
    {1, 8},
    {1, 4},
    {1, 2},
    {1, 1},
    {2, 1},
    {3, 1},
    {4, 1},
    {6, 1},
    {8, 1},
    {12, 1},
    {16, 1},
}};

// The index of {1, 1} in kSteps; it has to follow when entries are added before that one.
constexpr int kActualSize = 3;

int Clamp(int step) { return std::clamp(step, 0, kZoomStepCount - 1); }

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // The quotient truncates towards zero: -3 / 2 gives -1 with a remainder, so one is taken off
    // to reach the floor, -2.
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

Zoom ZoomAt(int step) { return kSteps[std::size_t(Clamp(step))]; }

int ActualSizeStep() { return kActualSize; }

int ZoomIn(int step) { return Clamp(Clamp(step) + 1); }

int ZoomOut(int step) { return Clamp(Clamp(step) - 1); }

int FitWindowStep(int pictureWidth, int pictureHeight, int viewportWidth, int viewportHeight)
{
    for (int step = kZoomStepCount - 1; step > 0; --step) {
        const Zoom z = kSteps[std::size_t(step)];
        if (ScreenLength(pictureWidth, z) <= viewportWidth && ScreenLength(pictureHeight, z) <= viewportHeight)
            return step;
    }
    return 0;
}

// Negating before and after the floor makes a ceiling: 5 pixels at 1/2 give -FloorDiv(-5, 2) = 3.
std::int64_t ScreenLength(std::int64_t pictureLength, Zoom z) { return -FloorDiv(-pictureLength * z.num, z.den); }

std::int64_t ScreenCoordinate(std::int64_t p, Zoom z) { return FloorDiv(p * z.num, z.den); }

std::int64_t MarkCentre(std::int64_t p, Zoom z) { return ScreenCoordinate(p, z) + FloorDiv(z.num, 2 * z.den); }

std::int64_t PictureCoordinate(double screen, Zoom z) { return std::int64_t(std::floor(screen * z.den / z.num)); }

std::string ZoomPercentText(Zoom z)
{
    char text[32];
    const double percent = 100.0 * z.num / (z.den > 0 ? z.den : 1);
    char *end = std::to_chars(text, text + sizeof text, percent).ptr;
    return std::string(text, end) + " %";
}
