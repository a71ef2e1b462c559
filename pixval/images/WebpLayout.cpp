/*
 * Reads the RIFF header and, for an extended file, the canvas size, without decoding any picture
 * data.
 */
#include "images/WebpLayout.h"

#include "images/DeviceBytes.h"

#include <QIODevice>

WebpLayout ReadWebpLayout(QIODevice &device)
{
    WebpLayout layout;
    const qint64 fileSize = device.size();
    DeviceBytes in(device);
    if (in.Next() != 'R' || in.Next() != 'I' || in.Next() != 'F' || in.Next() != 'F')
        return layout;
    const std::int64_t riffSize = in.Little32();
    if (in.Next() != 'W' || in.Next() != 'E' || in.Next() != 'B' || in.Next() != 'P')
        return layout;
    layout.webp = true;
    // The RIFF size leaves out its own 8-byte header: 100 needs a file of at least 108 bytes.
    layout.complete = riffSize >= 4 && riffSize + 8 <= fileSize;
    const bool extended = in.Next() == 'V' && in.Next() == 'P' && in.Next() == '8' && in.Next() == 'X';
    if (extended && in.Little32() >= 10 && in.Skip(4)) {
        const std::int64_t w = in.Little24(), h = in.Little24();
        if (w >= 0 && h >= 0) {
            // Sides are stored less one, so 799 means 800.
            layout.canvasWidth = w + 1;
            layout.canvasHeight = h + 1;
        }
    }
    return layout;
}
