#pragma once

// Plots drawn with QPainter whose truth is known to the test: a white picture with a light grey
// grid and a black frame, markers and curves placed by graph values. Positions are picture
// positions whose whole numbers are pixel centres.

#include "core/AxisCalibration.h"
#include "images/PackedDib.h"

#include <QColor>
#include <QImage>
#include <QPointF>

#include <functional>

enum class MarkerShape { Disc, Ring, Square, Triangle, Plus };

class CDrawnPlot {
public:
    // The frame's origin a tenth in from the left and bottom edges, its X and Y limits a tenth from
    // the right and top; X 0 ... 10, Y 0 ... 100 (a decade 1 ... 10 when yLog). The frame is
    // turned by `degrees` about the picture's centre; the calibration has its exact reference points.
    CDrawnPlot(int width, int height, double degrees = 0.0, bool yLog = false);

    // The picture position of graph values, and the graph values of a picture position.
    QPointF At(double x, double y) const;
    QPointF ValuesAt(QPointF position) const;
    void DrawMarker(MarkerShape shape, double size, QPointF centre, QColor colour, bool antialiased = true);
    // y = f(x) for x in [x0, x1], as a line `width` pixels wide; dashLength > 0 draws it dashed.
    void DrawCurve(const std::function<double(double)> &f, double x0, double x1, QColor colour, double width = 2.0,
                   double dashLength = 0.0);

    QImage &Image() { return m_image; }
    const AxisCalibration &Calibration() const { return m_calibration; }

private:
    QImage m_image;
    QPointF m_origin, m_xAxis, m_yAxis; // picture position of (0, 0) and of one unit of each axis
    bool m_yLog;
    AxisCalibration m_calibration;
};

// The picture as a packed DIB of 1 (black where darker than mid grey), 8 (its exact colours; at
// most 256) or 24 bits a pixel; the empty block when that cannot be made.
PackedDib DibFromImage(const QImage &image, int bits);
// The picture saved as JPEG of that quality and read back.
QImage JpegRoundTrip(const QImage &image, int quality);
