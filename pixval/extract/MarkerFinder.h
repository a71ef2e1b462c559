#pragma once

#include "extract/BlobFinder.h"

#include <vector>

// Each blob of ink between minSize and maxSize pixels across (its bounding box's larger side)
// gives one point at its ink-weighted centroid. A blob much larger than the typical marker of
// the picture (markers touching each other) is split into as many markers as its area holds.
std::vector<PixelPointF> FindMarkers(CInkReader &ink, const CFrameRegion &region, int minSize, int maxSize);

// The centre of one marker blob, where every marker point is taken: the centroid of its pixels
// and of the faint edge around them, each weighed by its contrast against the background, with
// Snap to Marker's own measure and moments.
PixelPointF MarkerCentre(CInkReader &ink, const CFrameRegion &region, const BlobStats &blob);
