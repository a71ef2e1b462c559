#pragma once

#include "extract/FrameRegion.h"
#include "extract/InkReader.h"

#include <cstdint>
#include <functional>
#include <vector>

// What one blob of ink pixels (8-connected) adds up to.
struct BlobStats {
    int left = 0, top = 0, right = 0, bottom = 0; // bounding box, inclusive
    std::int64_t pixels = 0;
    double weight = 0.0; // sums of the ink weights, and of weight * x and weight * y
    double weightX = 0.0;
    double weightY = 0.0;
    int seedX = 0, seedY = 0; // one pixel of the blob

    int Across() const { return std::max(right - left, bottom - top) + 1; }
    PixelPointF Centroid() const { return {weightX / weight, weightY / weight}; }
    void Add(const BlobStats &other);
};

// Every blob of ink inside the region, in one pass over its rows: runs of ink in a row join the
// runs they touch in the row above through union-find, their sums gathered at the root. Time
// grows with the region's pixels; besides the blobs kept, memory holds two rows of runs. Only
// the blobs `keep` takes are kept (all without it).
std::vector<BlobStats> FindBlobs(CInkReader &ink, const CFrameRegion &region,
                                 const std::function<bool(const BlobStats &)> &keep = {});
