/*
 * Draws plots whose geometry is known exactly, and turns pictures into DIBs or JPEG copies. The
 * constructor reduces the turned frame to an origin and one vector per unit of each axis. At adds
 * these up and ValuesAt inverts the sum, so grid, frame, curves and calibration rest on the same
 * numbers. Positions are shifted for the painter only at the moment of drawing; the calibration
 * keeps them unshifted.
 */
#include "tests/support/plots/DrawnPlot.h"

#include "images/ImageToPackedDib.h"
#include "images/NewDib.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <numbers>

namespace {

// Y grows downwards in a picture, so positive degrees turn clockwise on screen: at 90 degrees a
// point to the right of the centre ends up below it.
QPointF Turned(QPointF p, QPointF about, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    const QPointF d = p - about;
    return about + QPointF(c * d.x() - s * d.y(), s * d.x() + c * d.y());
}

// Picture positions have pixel centres on whole numbers; the painter has them at half.
QPointF ToPainter(QPointF p) { return p + QPointF(0.5, 0.5); }

} // namespace

CDrawnPlot::CDrawnPlot(int width, int height, double degrees, bool yLog)
    : m_image(width, height, QImage::Format_RGB32), m_yLog(yLog)
{
    m_image.fill(Qt::white);
    // Pixel centres are whole numbers, so a width of 101 runs from 0 to 100 and its middle is 50,
    // not 50.5.
    const QPointF centre((width - 1) / 2.0, (height - 1) / 2.0);
    const QPointF origin(std::round(width * 0.1), std::round(height * 0.9));
    const QPointF xLimit(std::round(width * 0.9), origin.y()), yLimit(origin.x(), std::round(height * 0.1));
    m_origin = Turned(origin, centre, degrees);
    // Divided by the axis's range to give the step for one unit: unturned and 500 wide, X runs
    // from 50 to 450, so one unit is 40 pixels. A log Y axis spans a single decade, so its unit is
    // the whole length.
    m_xAxis = (Turned(xLimit, centre, degrees) - m_origin) / 10.0;
    m_yAxis = (Turned(yLimit, centre, degrees) - m_origin) / (yLog ? 1.0 : 100.0);
    auto exact = [](QPointF p) { return PixelPointF{p.x(), p.y()}; };
    m_calibration.SetOrigin(exact(m_origin));
    m_calibration.SetXLimit(exact(m_origin + 10.0 * m_xAxis));
    m_calibration.SetYLimit(exact(m_origin + (yLog ? 1.0 : 100.0) * m_yAxis));
    m_calibration.originX = 0;
    m_calibration.xLimitValue = 10;
    m_calibration.originY = yLog ? 1 : 0;
    m_calibration.yLimitValue = yLog ? 10 : 100;
    m_calibration.yLog = yLog ? 1 : 0;
    m_calibration.ComputeAxisDirections();

    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (int i = 1; i <= 10; ++i) {
        // Steps the exponent evenly on a log axis, so the lines are equally spaced in the picture:
        // i = 5 gives about 3.16, which At places halfway up.
        const double gy = yLog ? std::pow(10.0, i / 10.0) : i * 10.0;
        p.drawLine(ToPainter(At(i, m_calibration.originY)), ToPainter(At(i, m_calibration.yLimitValue)));
        p.drawLine(ToPainter(At(0, gy)), ToPainter(At(10, gy)));
    }
    // Drawn after the grid so that the black axes cover the ends of the grey lines.
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(ToPainter(At(0, m_calibration.originY)), ToPainter(At(10, m_calibration.originY)));
    p.drawLine(ToPainter(At(0, m_calibration.originY)), ToPainter(At(0, m_calibration.yLimitValue)));
}

QPointF CDrawnPlot::At(double x, double y) const
{
    // On a log axis y must be above 0.
    const double v = m_yLog ? std::log10(y) : y;
    return m_origin + x * m_xAxis + v * m_yAxis;
}

QPointF CDrawnPlot::ValuesAt(QPointF position) const
{
    const QPointF d = position - m_origin;
    // Solves d = x * m_xAxis + v * m_yAxis by Cramer's rule. With axes (40, 0) and (0, -4), d =
    // (200, -200) gives det = -160, x = 5 and v = 50.
    const double det = m_xAxis.x() * m_yAxis.y() - m_xAxis.y() * m_yAxis.x();
    const double x = (d.x() * m_yAxis.y() - d.y() * m_yAxis.x()) / det;
    const double v = (m_xAxis.x() * d.y() - m_xAxis.y() * d.x()) / det;
    return {x, m_yLog ? std::pow(10.0, v) : v};
}

void CDrawnPlot::DrawMarker(MarkerShape shape, double size, QPointF centre, QColor colour, bool antialiased)
{
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    const QPointF c = ToPainter(centre);
    const double r = size / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    switch (shape) {
    case MarkerShape::Disc:
        p.drawEllipse(c, r, r);
        break;
    case MarkerShape::Ring:
        // The pen is 2 wide and lies half outside its path, so the radius is cut by 1 to keep the
        // outer edge at size / 2.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2));
        p.drawEllipse(c, r - 1, r - 1);
        break;
    case MarkerShape::Square:
        p.drawRect(QRectF(c.x() - r, c.y() - r, size, size));
        break;
    case MarkerShape::Triangle: {
        // Its centroid on the centre: apex 2r/3... drawn so that the mean of its corners is c.
        const QPointF pts[3] = {c + QPointF(0, -r), c + QPointF(r * 0.866, r * 0.5), c + QPointF(-r * 0.866, r * 0.5)};
        p.drawPolygon(pts, 3);
        break;
    }
    case MarkerShape::Plus:
        p.drawRect(QRectF(c.x() - r, c.y() - 1, size, 2));
        p.drawRect(QRectF(c.x() - 1, c.y() - r, 2, size));
        break;
    }
}

// Samples f at both ends and evenly between; on a log plot its values must be above 0.
void CDrawnPlot::DrawCurve(const std::function<double(double)> &f, double x0, double x1, QColor colour, double width,
                           double dashLength)
{
    QPainterPath path;
    constexpr int kSegments = 4000;
    for (int i = 0; i <= kSegments; ++i) {
        const double x = x0 + (x1 - x0) * i / kSegments;
        const QPointF q = ToPainter(At(x, f(x)));
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    // Qt measures dashes in pen widths, hence the division: 6 pixels at width 2 become 3. The flat
    // caps keep dashes from growing at their ends.
    if (dashLength > 0)
        pen.setDashPattern({dashLength / width, dashLength / width});
    p.setPen(pen);
    p.drawPath(path);
}

PackedDib DibFromImage(const QImage &source, int bits)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    if (bits == 8) {
        PictureRead read = ImageToExactColors(image);
        // Too many colours for an exact table: reduce the picture to 256 first, taking the nearest
        // colour without dithering, then try again.
        if (!read.Ok())
            read = ImageToExactColors(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
        return read.Ok() ? std::move(read.dib) : PackedDib();
    }
    const int w = image.width(), h = image.height();
    if (bits == 1) {
        PackedDib dib = NewPackedDib(w, h, 1, 2);
        if (dib.IsEmpty())
            return dib;
        const QRgb table[2] = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        WriteColorTable(dib, table);
        for (int y = 0; y < h; ++y) {
            std::uint8_t *row = TopDownRow(dib, y);
            // The loop below only sets bits, so the row must start at zero, which is black in the
            // table above.
            std::fill(row, row + PackedDibRowBytes(w, 1), std::uint8_t(0));
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            for (int x = 0; x < w; ++x)
                if (qGray(line[x]) >= 128)
                    row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
        }
        return dib;
    }
    // Any depth other than 1 and 8 ends here as 24 bits.
    PackedDib dib = NewPackedDib(w, h, 24, 0);
    if (dib.IsEmpty())
        return dib;
    for (int y = 0; y < h; ++y) {
        std::uint8_t *row = TopDownRow(dib, y);
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // A 24-bit DIB stores blue first, then green and red.
            row[3 * x] = std::uint8_t(qBlue(line[x]));
            row[3 * x + 1] = std::uint8_t(qGreen(line[x]));
            row[3 * x + 2] = std::uint8_t(qRed(line[x]));
        }
    }
    return dib;
}

// Passes through memory only. When encoding or decoding fails, the result is a null image.
QImage JpegRoundTrip(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    QImage back;
    back.loadFromData(bytes, "JPEG");
    return back;
}
