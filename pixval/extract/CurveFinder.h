#pragma once

#include "extract/FrameRegion.h"
#include "extract/InkReader.h"

#include <vector>

// The curve of the ink sampled at frame positions s = k * sStep (k whole) across the region: at
// each, the line of constant s is walked along the Y axis's direction and every run of ink on it
// is a candidate, its centre the ink-weighted middle of the run. One candidate a step is kept,
// the one that makes the smoothest path through the steps; a step without ink (a gap) gives no
// point. A run much longer than the curve is thick lies on a steep part: it is cut into pieces,
// each measured across the curve along the X axis's direction instead, so the points follow the
// stroke rather than sitting in its middle.
// More steps than this across the region give nothing.
inline constexpr int kMaxCurveSteps = 100000;

std::vector<PixelPointF> FindCurve(CInkReader &ink, const CFrameRegion &region, double sStep);
