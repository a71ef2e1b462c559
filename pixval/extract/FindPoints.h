#pragma once

#include "core/AxisCalibration.h"
#include "extract/FrameRegion.h"
#include "images/PackedDib.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class FindMode { Markers, Curve };

struct FindPointsOptions {
    std::uint32_t color = 0; // the ink, 0x00RRGGBB
    double tolerance = 20.0; // 0 ... 100, a distance in L*a*b*
    FindMode mode = FindMode::Markers;
    int minSize = 2; // markers: pixels across
    int maxSize = 40;
    double xStep = 0.0;        // curve: in X axis units (decades on a log axis); 0 for a fiftieth of the range
    bool wholePicture = false; // else inside the calibrated frame
};

enum class FindPointsStatus { Ok, NoPicture, UnreadablePicture, NoFrame, BadStep };

struct FindPointsResult {
    FindPointsStatus status = FindPointsStatus::Ok;
    std::vector<PixelPointF> points; // in the order of their X values
};

// The X step Curve takes by default: a fiftieth of the X range in axis units.
double DefaultXStep(const AxisCalibration &calibration);

// The points of the ink on the picture, as the options ask. The calibration gives the frame and
// the X axis for the steps; its three reference points must be set.
FindPointsResult FindPoints(const PackedDib &picture, const AxisCalibration &calibration,
                            const FindPointsOptions &options);

// The colour of one pixel of the picture (0x00RRGGBB); nothing outside it or for a picture
// whose pixels cannot be read.
std::optional<std::uint32_t> PictureColorAt(const PackedDib &picture, PixelPoint pixel);

// The background the ink is weighed against: the commonest colour among a sparse grid of the
// picture's pixels.
std::uint32_t EstimateBackground(const PackedDib &picture);
