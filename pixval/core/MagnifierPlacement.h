#pragma once

// Where the magnifier's window goes beside the pointer, in the screen's logical pixels.

// A rectangle of the screen: its left and top edges and its size.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct WindowPosition {
    int x = 0;
    int y = 0;
    friend bool operator==(const WindowPosition &, const WindowPosition &) = default;
};

// The top-left of a window of `width` x `height` for the pointer at (px, py), inside `area` (the
// screen's available area). The window keeps out of a circle around the pointer as wide as the
// window itself, so the spot being aimed at and its surroundings stay in view: it sits right of
// the pointer, centred on its height; left of it where the area ends on the right; below or
// above it where neither side has room, centred on its x. Where nothing fits, it goes to the
// corner of the area farthest from the pointer. It never reaches outside the area unless the
// area is smaller than the window, and then starts at the area's left and top.
WindowPosition PlaceBesidePointer(int px, int py, int width, int height, ScreenArea area);
