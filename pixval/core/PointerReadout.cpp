/*
 * Formats a picture position as pixel text, graph-value text or both; the whole-pixel overload
 * passes through PixelCentre so that both overloads share one formatting path.
 */
#include "core/PointerReadout.h"

#include "crt/CrtNumbers.h"

std::string PointerReadout(PixelPoint p, const ReferenceFrame *complete)
{
    return PointerReadout(PixelCentre(p), complete);
}

namespace {

std::string PixelText(PixelPointF at)
{
    const PixelPoint p = WholePixel(at);
    return crt::FormatD(p.x) + ", " + crt::FormatD(p.y);
}

std::string ValuesText(PixelPointF at, const ReferenceFrame &complete)
{
    // The values come from the unrounded position, so they can differ between two positions that
    // print the same pixel.
    const GraphValue v = complete.PixelToValue(at);
    return "X " + crt::FormatG(v.x) + "  Y " + crt::FormatG(v.y);
}

} // namespace

std::string PointerReadout(PixelPointF at, const ReferenceFrame *complete)
{
    std::string text = PixelText(at);
    if (complete != nullptr)
        text += "  " + ValuesText(at, *complete);
    return text;
}

std::string MagnifierText(PixelPointF at, const ReferenceFrame *complete)
{
    return complete != nullptr ? ValuesText(at, *complete) : PixelText(at);
}
