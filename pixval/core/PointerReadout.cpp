#include "core/PointerReadout.h"

#include "crt/CrtNumbers.h"

std::string PointerReadout(PixelPoint p, const ReferenceFrame *complete)
{
    std::string text = crt::FormatD(p.x) + ", " + crt::FormatD(p.y);
    if (complete != nullptr) {
        const GraphValue v = complete->PixelToValue(p);
        text += "  X " + crt::FormatG(v.x) + "  Y " + crt::FormatG(v.y);
    }
    return text;
}
