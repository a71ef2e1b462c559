#include "core/PointerReadout.h"

#include "crt/CrtNumbers.h"

std::string PointerReadout(PixelPoint p, const AxisCalibration *complete)
{
    return PointerReadout(PixelCentre(p), complete);
}

std::string PointerReadout(PixelPointF at, const AxisCalibration *complete)
{
    const PixelPoint p = WholePixel(at);
    std::string text = crt::FormatD(p.x) + ", " + crt::FormatD(p.y);
    if (complete != nullptr) {
        const GraphValue v = complete->PixelToValue(at);
        text += "  X " + crt::FormatG(v.x) + "  Y " + crt::FormatG(v.y);
    }
    return text;
}
