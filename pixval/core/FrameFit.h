#pragma once

// Fitting a frame over reference points by least squares in picture pixels: an affine map
// (six parameters) or a projective one (eight), from axis units (log10 of the value on a log
// axis) to the picture. Sets that fix no frame are refused with the reason.

#include "core/PixelPoint.h"
#include "core/ReferenceFrame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class FitRefusal {
    None,
    TooFewPoints,          // fewer than three
    NoLogarithm,           // a value of 0 or less on a log axis, or one that is not a number
    AllOnOneLine,          // every clicked position within a pixel of one line
    ValuesOnOneLine,       // the values fix no direction across that line
    TooFewForPerspective,  // fewer than four
    ThreeOnALine,          // no four points of which no three lie on one line
    HorizonCrossesPicture, // the projective map sends part of the picture to infinity
};

// The sentence the Reference Points window shows for a refusal; empty for None.
std::string FitRefusalText(FitRefusal refusal);

struct FitResult {
    std::optional<ReferenceFrame> frame;
    FitRefusal refusal = FitRefusal::None;
};

// `kind` is Affine or Perspective. The picture (width x height pixels) must lie wholly on one
// side of a projective frame's horizon.
FitResult FitReferenceFrame(FrameKind kind, const std::vector<ReferencePoint> &points, std::int16_t xLog,
                            std::int16_t yLog, PictureSize picture);

// Whether the positions fix a projective frame: at least four, four of them with no three on a line.
FitRefusal PerspectiveRefusal(const std::vector<ReferencePoint> &points);

// The frame the program converts with: the calibration itself while no point was added, else the
// chosen fit, falling back to the affine fit and then the calibration when the set refuses it.
struct ChosenFrame {
    ReferenceFrame frame;
    FitRefusal refusal = FitRefusal::None; // why the chosen fit is not in use
};
ChosenFrame ChooseFrame(const AxisCalibration &calibration, const std::vector<ReferencePoint> &added, FrameKind choice,
                        PictureSize picture);
