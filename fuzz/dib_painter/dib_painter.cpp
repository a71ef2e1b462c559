// The painter alone, handed any header and rows with any rectangle: it reads only inside the
// two spans. Input: 2 bytes giving the header's share, 8 bytes of rectangle, then the bytes.
#include "gdi/DibPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 10)
        return 0;
    const std::size_t infoSize = std::min<std::size_t>(size - 10, std::size_t(data[0] | (data[1] << 8)));
    auto s8 = [&](int i) { return int(static_cast<std::int8_t>(data[2 + i])); };
    // Separate allocations, so that reading past either span is seen.
    const std::vector<std::uint8_t> info(data + 10, data + 10 + infoSize);
    const std::vector<std::uint8_t> bits(data + 10 + infoSize, data + size);
    // Bit 7 of the first rectangle byte picks a canvas Qt draws on instead of one written directly.
    QImage canvas(32, 24, (data[9] & 0x80) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.translate(s8(6), s8(7));
    gdi::SetDIBitsToDevice(painter, s8(0), s8(1), s8(2) * 4, s8(3) * 4, s8(4), s8(5), 0, 1u << (data[9] & 15), bits,
                           info);
    gdi::StretchDIBits(painter, s8(0), s8(1), s8(2), s8(3), s8(4), s8(5), data[8] & 63, data[9] & 63, bits, info);
    return 0;
}
