#pragma once

// The view's zoom: a step of the fixed table 1/8, 1/4, 1/2, 1, 2, 3, 4, 6, 8, 12, 16, and the
// mapping between picture pixels and screen pixels at one step. The view keeps a step index,
// moves it with ZoomIn / ZoomOut / FitWindowStep, and maps clicks and marks with the functions
// below; it opens every new picture at ActualSizeStep().

#include <cstdint>
#include <string>

// num / den screen pixels (logical pixels) per picture pixel.
struct Zoom {
    int num = 1;
    int den = 1;

    double Factor() const { return double(num) / double(den); }
    friend bool operator==(const Zoom &, const Zoom &) = default;
};

inline constexpr int kZoomStepCount = 11;

// The zoom of a step; a step outside the table is taken as its nearest end.
Zoom ZoomAt(int step);
int ActualSizeStep();
// One step in or out; the ends of the table stay where they are.
int ZoomIn(int step);
int ZoomOut(int step);
// The largest step at which a picture of the given size fits a viewport of the given size
// (both in screen pixels); the smallest step when none does. The viewport is the view's whole
// area: a picture that fits needs no scroll bars.
int FitWindowStep(int pictureWidth, int pictureHeight, int viewportWidth, int viewportHeight);

// Screen pixels a picture length takes: a partly covered screen pixel at a reduction counts.
std::int64_t ScreenLength(std::int64_t pictureLength, Zoom z);
// The screen pixel where picture pixel p's square begins.
std::int64_t ScreenCoordinate(std::int64_t p, Zoom z);
// The screen pixel on which a mark of picture pixel p is centred: the square's top-left plus
// half the zoom, rounded down.
std::int64_t MarkCentre(std::int64_t p, Zoom z);
// The picture pixel under a screen position (already offset by the scroll position), which may
// be fractional on a scaled display: floor(screen / zoom).
std::int64_t PictureCoordinate(double screen, Zoom z);

// The zoom as the status bar shows it: "100 %", "50 %", "12.5 %", "1600 %".
std::string ZoomPercentText(Zoom z);
