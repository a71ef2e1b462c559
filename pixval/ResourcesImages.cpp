/*
 * Paints the small toolbar pictures from plain one-pixel shapes and packs them into one indexed
 * strip. DrawToolbarBitmap hands its painters to DrawToolbarStrip, which gives each one a
 * translated, clipped cell on an RGB canvas and then converts the whole canvas to the
 * sixteen-colour table. The painters work in cell coordinates from (0, 0) and set their own pens
 * and brushes, since the painter's state is restored after each cell.
 */
#include "ResourcesImages.h"

#include "ResourcesImagesDrawing.h"

#include <QPolygon>

namespace {

using namespace vga;

// The outline itself reaches x + w and y + h, so the sheet covers w + 1 by h + 1 pixels: DrawNew's
// spans columns 2 to 12 and rows 1 to 14, the last row of the cell.
void Page(QPainter &p, int x, int y, int w, int h)
{
    // A sheet with its top-right corner folded.
    const QPolygon outline(
        {QPoint(x, y), QPoint(x + w - 4, y), QPoint(x + w, y + 4), QPoint(x + w, y + h), QPoint(x, y + h)});
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(outline);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void DrawNew(QPainter &p) { Page(p, 2, 1, 10, 13); }

void DrawOpen(QPainter &p)
{
    p.setPen(kBlack);
    p.setBrush(kDarkYellow);
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(11, 4), QPoint(11, 13), QPoint(1, 13)}));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
    p.setPen(kBlack);
    p.drawLine(10, 1, 13, 1);
    p.drawLine(13, 1, 13, 4);
}

void DrawSave(QPainter &p)
{
    p.setPen(kBlack);
    p.setBrush(kDarkBlue);
    p.drawRect(1, 1, 13, 13);
    p.setBrush(kWhite);
    p.drawRect(3, 1, 9, 6);
    p.setBrush(kLightGrey);
    p.drawRect(4, 9, 7, 5);
    p.fillRect(8, 10, 2, 3, kDarkBlue);
}

void DrawData(QPainter &p)
{
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(1, 2, 13, 11);
    p.fillRect(2, 3, 12, 2, kDarkBlue);
    // Rules at rows 6, 9 and 12, just above the frame's bottom edge at 2 + 11 = 13.
    for (int y = 6; y < 13; y += 3)
        p.drawLine(1, y, 14, y);
    p.drawLine(7, 2, 7, 13);
}

void DrawAxes(QPainter &p)
{
    p.setPen(kBlack);
    p.drawLine(2, 1, 2, 12);
    p.drawLine(2, 12, 14, 12);
    p.setPen(kRed);
    for (int i = 5; i <= 14; i += 4)
        p.drawLine(i, 13, i, 13);
    p.setPen(kBlue);
    p.drawPolyline(QPolygon({QPoint(3, 10), QPoint(6, 8), QPoint(9, 7), QPoint(11, 4), QPoint(14, 2)}));
}

void DrawCopy(QPainter &p)
{
    Page(p, 1, 1, 8, 9);
    Page(p, 6, 5, 8, 9);
}

void DrawPaste(QPainter &p)
{
    p.setPen(kBlack);
    p.setBrush(kDarkYellow);
    p.drawRect(1, 2, 10, 12);
    p.setBrush(kGrey);
    p.drawRect(4, 1, 4, 2);
    Page(p, 6, 6, 8, 8);
}

void QuestionMark(QPainter &p, int x, int y, const QColor &colour)
{
    // A hand-set question mark, so no font smoothing brings in colours outside the table.
    p.setPen(colour);
    p.drawLine(x + 1, y, x + 4, y);
    p.drawLine(x, y + 1, x, y + 2);
    p.drawLine(x + 5, y + 1, x + 5, y + 3);
    p.drawLine(x + 4, y + 4, x + 3, y + 5);
    p.drawLine(x + 3, y + 6, x + 3, y + 7);
    p.drawLine(x + 3, y + 9, x + 3, y + 10);
    p.drawLine(x + 2, y + 9, x + 2, y + 10);
}

void DrawAbout(QPainter &p)
{
    p.setPen(kBlack);
    p.setBrush(kCyan);
    p.drawEllipse(1, 1, 13, 13);
    QuestionMark(p, 5, 3, kDarkBlue);
}

void DrawContextHelp(QPainter &p)
{
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(QPolygon(
        {QPoint(1, 1), QPoint(1, 12), QPoint(4, 9), QPoint(6, 13), QPoint(8, 12), QPoint(6, 8), QPoint(10, 8)}));
    QuestionMark(p, 9, 2, kDarkBlue);
}

} // namespace

// A pixel's index is its colour's position here: the light grey background becomes 7 and white 15,
// so reordering the table changes the stored pixels.
QVector<QRgb> SixteenColorTable()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QImage DrawToolbarStrip(QSize image, const ToolbarImagePainter (&painters)[kToolbarImageCount])
{
    // QPainter cannot paint on an indexed image, so the drawing is done in RGB32 first.
    QImage canvas(image.width() * kToolbarImageCount, image.height(), QImage::Format_RGB32);
    canvas.fill(vga::kLightGrey);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kToolbarImageCount; ++i) {
        p.save();
        p.translate(i * image.width(), 0);
        // Set after the translation because the clip is given in the cell's own coordinates; for i
        // = 3 it covers columns 48 to 63 of the small strip.
        p.setClipRect(QRect(QPoint(0, 0), image));
        painters[i](p);
        p.restore();
    }
    p.end();
    // The painters use only colours from the table and no antialiasing, so each pixel has an exact
    // match and nothing needs dithering.
    return canvas.convertToFormat(QImage::Format_Indexed8, SixteenColorTable(), Qt::ThresholdDither | Qt::AvoidDither);
}

QImage DrawToolbarBitmap()
{
    return DrawToolbarStrip(
        QSize(kToolbarImageWidth, kToolbarImageHeight),
        {DrawNew, DrawOpen, DrawSave, DrawData, DrawAxes, DrawCopy, DrawPaste, DrawAbout, DrawContextHelp});
}
