// The toolbar's nine pictures at 32 x 30: the 16 x 15 drawings' shapes at twice the resolution,
// outlines two pixels wide so that they keep their weight, with the finer detail that the
// small ones have no room for (text lines, the table's rules, a smooth curve).

#include "ResourcesImages.h"

#include "ResourcesImagesDrawing.h"

#include <QPainterPath>
#include <QPolygon>

namespace {

using namespace vga;

// Two pixels wide, centred on the path: an outline at coordinate c covers pixels c - 1 and c.
QPen Outline(const QColor &colour = kBlack) { return QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); }

// Leaves its one-pixel pen set on the painter, so a caller that goes on to draw outlines must set
// Outline() again, as DrawOpen and DrawSave do.
void Rule(QPainter &p, const QColor &colour, int x1, int y1, int x2, int y2)
{
    p.setPen(QPen(colour, 1));
    p.drawLine(x1, y1, x2, y2);
}

// A sheet with its top-right corner folded; `lines` writes text on it.
void Sheet(QPainter &p, int x, int y, int w, int h, bool lines)
{
    const int fold = 8;
    p.setPen(Outline());
    p.setBrush(kWhite);
    p.drawPolygon(QPolygon(
        {QPoint(x, y), QPoint(x + w - fold, y), QPoint(x + w, y + fold), QPoint(x + w, y + h), QPoint(x, y + h)}));
    QPen crease = Outline();
    crease.setCapStyle(Qt::FlatCap); // ends on the outline, not beyond it
    p.setPen(crease);
    p.drawPolyline(QPolygon({QPoint(x + w - fold, y), QPoint(x + w - fold, y + fold), QPoint(x + w, y + fold)}));
    if (!lines)
        return;
    // Lines beside the fold stop short of it. For DrawCopy's first sheet (3, 3, 16, 18) they fall
    // at rows 7, 10, 13 and 16; the first two are above 3 + 8 + 2 = 13 and run from x = 6 to 8,
    // the others from 6 to 15.
    for (int ly = y + 4; ly <= y + h - 4; ly += 3)
        Rule(p, kGrey, x + 3, ly, ly < y + fold + 2 ? x + w - fold - 3 : x + w - 4, ly);
}

void QuestionMark(QPainter &p, int x, int y, const QColor &colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygon({QPoint(x + 1, y + 5), QPoint(x + 1, y + 3), QPoint(x + 3, y + 1), QPoint(x + 8, y + 1),
                  QPoint(x + 10, y + 3), QPoint(x + 10, y + 6), QPoint(x + 6, y + 10), QPoint(x + 6, y + 15)}));
    // The dot takes columns x + 5 and x + 6, the same two that the stem centred on x + 6 covers.
    p.fillRect(x + 5, y + 18, 2, 3, colour);
}

// The bottom edge at 3 + 26 = 29 covers rows 28 and 29, the last of the 30-row cell, so a taller
// sheet would be clipped.
void DrawNew(QPainter &p) { Sheet(p, 5, 3, 20, 26, false); }

void DrawOpen(QPainter &p)
{
    p.setPen(Outline());
    p.setBrush(kDarkYellow);
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(11, 7), QPoint(13, 9), QPoint(23, 9), QPoint(23, 27), QPoint(3, 27)}));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({QPoint(7, 15), QPoint(31, 15), QPoint(25, 27), QPoint(3, 27)}));
    Rule(p, kWhite, 8, 17, 28, 17);
    p.setPen(Outline());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygon({QPoint(21, 3), QPoint(27, 3), QPoint(27, 9)}));
    p.drawPolyline(QPolygon({QPoint(24, 7), QPoint(27, 10), QPoint(30, 7)}));
}

void DrawSave(QPainter &p)
{
    p.setPen(Outline());
    p.setBrush(kDarkBlue);
    p.drawRect(3, 3, 26, 26);
    p.setBrush(kWhite);
    p.drawRect(7, 3, 18, 12);
    for (int y = 7; y <= 11; y += 2)
        Rule(p, kGrey, 10, y, 21, y);
    p.setPen(Outline());
    p.setBrush(kLightGrey);
    p.drawRect(9, 19, 14, 10);
    p.fillRect(17, 21, 3, 5, kDarkBlue);
}

void DrawData(QPainter &p)
{
    p.setPen(Outline());
    p.setBrush(kWhite);
    p.drawRect(3, 5, 26, 22);
    // Fills the frame's inside from side to side: the edges at 3 and 29 cover columns 2 to 3 and
    // 28 to 29, which leaves 4 to 27.
    p.fillRect(4, 6, 24, 4, kDarkBlue);
    for (int y = 14; y <= 22; y += 4)
        Rule(p, kBlack, 4, y, 27, y);
    Rule(p, kBlack, 15, 6, 15, 25);
}

void DrawAxes(QPainter &p)
{
    p.setPen(Outline());
    // Unlike drawPolyline, drawPath fills its shape with the brush in force, so the curve below
    // needs NoBrush to stay a bare line.
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygon({QPoint(5, 2), QPoint(5, 25), QPoint(29, 25)}));
    for (int x = 10; x <= 26; x += 8)
        p.fillRect(x, 26, 2, 3, kRed);
    QPainterPath curve(QPointF(7, 21));
    // The two curves meet at (21, 12), and the control points (18, 16) and (24, 8) lie on one
    // straight line through it, so the join has no kink. Move these three points together.
    curve.cubicTo(QPointF(13, 16), QPointF(18, 16), QPointF(21, 12));
    curve.cubicTo(QPointF(24, 8), QPointF(26, 6), QPointF(29, 5));
    p.setPen(Outline(kBlue));
    p.drawPath(curve);
}

void DrawCopy(QPainter &p)
{
    Sheet(p, 3, 3, 16, 18, true);
    Sheet(p, 13, 11, 16, 18, true);
}

void DrawPaste(QPainter &p)
{
    p.setPen(Outline());
    p.setBrush(kDarkYellow);
    p.drawRect(3, 5, 20, 24);
    p.setBrush(kGrey);
    p.drawRect(9, 3, 8, 4);
    p.fillRect(12, 4, 2, 1, kBlack);
    Sheet(p, 13, 13, 16, 16, true);
}

void DrawAbout(QPainter &p)
{
    p.setPen(Outline());
    p.setBrush(kCyan);
    p.drawEllipse(3, 3, 26, 26);
    QuestionMark(p, 10, 6, kDarkBlue);
}

void DrawContextHelp(QPainter &p)
{
    p.setPen(Outline());
    p.setBrush(kWhite);
    p.drawPolygon(QPolygon(
        {QPoint(3, 3), QPoint(3, 25), QPoint(9, 19), QPoint(13, 27), QPoint(17, 25), QPoint(13, 17), QPoint(21, 17)}));
    QuestionMark(p, 18, 3, kDarkBlue);
}

} // namespace

QImage DrawLargeToolbarBitmap()
{
    // The order sets each picture's cell and must match DrawToolbarBitmap's, so that one index
    // means the same button at both sizes.
    return DrawToolbarStrip(
        QSize(kLargeToolbarImageWidth, kLargeToolbarImageHeight),
        {DrawNew, DrawOpen, DrawSave, DrawData, DrawAxes, DrawCopy, DrawPaste, DrawAbout, DrawContextHelp});
}
