#pragma once

#include <cstdint>

// A colour in CIE L*a*b* (D65 white), where equal distances look about equally different: L* runs
// from 0 (black) to 100 (white), so a tolerance of 0 to 100 reads as a share of black to white.
struct LabColor {
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

// From an sRGB colour 0x00RRGGBB.
LabColor RgbToLab(std::uint32_t rgb);

double LabDistance(const LabColor &p, const LabColor &q);
