#pragma once

// Scroll arithmetic of a zoom change, one axis at a time. The view calls it for x and y with
// the pointer's position (Ctrl+wheel) or the viewport's centre (menu and keys), then scrolls to
// the result.

#include "core/Zoom.h"

#include <cstdint>

// The scroll position at zoom `to` that keeps the picture point under `widgetPos` (a position in
// the viewport, fractional on a scaled display) where it was at zoom `from` with scroll
// `scroll`. At a zoom of 1 or more the very picture pixel stays under the point; at a reduction
// the screen pixel that holds it does. Clamped to [0, contentLength - viewportLength], the
// lengths in screen pixels at zoom `to`; the viewport is the one at the new content length,
// without the scroll bars that length needs.
std::int64_t AnchoredScroll(double widgetPos, std::int64_t scroll, Zoom from, Zoom to, std::int64_t contentLength,
                            std::int64_t viewportLength);
