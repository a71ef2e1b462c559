/*
 * Keeps the selected pen, brush, drawing mode, current point and origin, and draws with them
 * through a QPainter. A selection is pushed to the painter when it is made, not when something is
 * drawn, so the drawing calls use whatever ApplyPen, ApplyBrush and SetROP2 set last. With a null
 * painter the state and the point conversions still work and nothing is drawn. Selected pens,
 * brushes and palettes are held as plain pointers, so they must live as long as they stay
 * selected.
 */
#include "framework/DC.h"

#include "gdi/Palette.h"

#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

QColor ToQColor(COLORREF c) { return QColor(int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))); }

} // namespace

// A width below 1 becomes 1, so Width() of a created pen is at least 1.
bool CPen::CreatePen(int style, int width, COLORREF color)
{
    m_style = style;
    m_width = width < 1 ? 1 : width;
    m_color = color;
    m_created = true;
    return true;
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    m_color = color;
    m_null = false;
    return true;
}

// The selection starts on the object's own default pen and brush, black and white. These pointers
// lead into the object itself, which a copy would get wrong.
CDC::CDC(QPainter *painter) : m_painter(painter), m_pen(&m_defaultPen), m_brush(&m_defaultBrush)
{
    m_defaultPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_defaultBrush.CreateSolidBrush(RGB(255, 255, 255));
    if (m_painter) {
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        ApplyPen();
        ApplyBrush();
    }
}

CDC::~CDC() = default;

void CDC::ApplyPen()
{
    if (!m_painter)
        return;
    if (m_pen->Style() == PS_NULL) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(m_pen->Color()));
    // Qt draws a pen of width 0 one pixel wide whatever the transform, so width 1 is passed as 0.
    pen.setWidth(m_pen->Width() > 1 ? m_pen->Width() : 0);
    pen.setStyle(m_pen->Style() == PS_DASH ? Qt::DashLine : m_pen->Style() == PS_DOT ? Qt::DotLine : Qt::SolidLine);
    m_painter->setPen(pen);
}

void CDC::ApplyBrush()
{
    if (!m_painter)
        return;
    if (m_brush->IsNull())
        m_painter->setBrush(Qt::NoBrush);
    else
        m_painter->setBrush(ToQColor(m_brush->Color()));
}

// Null selects the default pen again. Changing a pen that is already selected has no effect on the
// painter until it is selected once more.
CPen *CDC::SelectObject(CPen *pen)
{
    CPen *old = m_pen;
    m_pen = pen ? pen : &m_defaultPen;
    ApplyPen();
    return old;
}

CBrush *CDC::SelectObject(CBrush *brush)
{
    CBrush *old = m_brush;
    m_brush = brush ? brush : &m_defaultBrush;
    ApplyBrush();
    return old;
}

void CDC::SelectStockObject(StockObject object)
{
    switch (object) {
    case WHITE_BRUSH:
    case BLACK_BRUSH:
        m_stockBrush.CreateSolidBrush(object == WHITE_BRUSH ? RGB(255, 255, 255) : RGB(0, 0, 0));
        m_brush = &m_stockBrush;
        ApplyBrush();
        break;
    case NULL_BRUSH:
        // Starting from a fresh brush drops the colour of an earlier stock brush; the null flag
        // makes ApplyBrush switch filling off.
        m_stockBrush = CBrush();
        m_stockBrush.m_null = true;
        m_brush = &m_stockBrush;
        ApplyBrush();
        break;
    case WHITE_PEN:
    case BLACK_PEN:
        m_stockPen.CreatePen(PS_SOLID, 1, object == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0));
        m_pen = &m_stockPen;
        ApplyPen();
        break;
    case NULL_PEN:
        m_stockPen.CreatePen(PS_NULL, 1, 0);
        m_pen = &m_stockPen;
        ApplyPen();
        break;
    }
}

// Drawing twice with R2_XORPEN brings the old pixels back, and R2_NOT inverts them whatever the
// pen's colour. Modes other than these two draw normally, but the number is kept as given and
// returned by the next call.
int CDC::SetROP2(int mode)
{
    const int old = m_rop;
    m_rop = mode;
    if (m_painter) {
        if (mode == R2_NOT)
            m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        else if (mode == R2_XORPEN)
            m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        else
            m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return old;
}

QPoint CDC::MoveTo(int x, int y)
{
    const QPoint old = m_current;
    m_current = QPoint(x, y);
    return old;
}

bool CDC::LineTo(int x, int y)
{
    const QPoint from = m_current;
    const QPoint to(x, y);
    m_current = to;
    if (!m_painter || from == to)
        return true;
    // The end point is not drawn: stop one step short along the line, as the line's last step
    // from the end would go.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    // Steps back one pixel along the longer axis, and along the shorter one too when the slope is
    // at least a half. From (0,0), a line to (10,4) ends at (9,4), but one to (10,5) also ends at
    // (9,4).
    QPoint last = to;
    if (std::abs(dx) > std::abs(dy))
        last -= QPoint(sx, 2 * std::abs(dy) >= std::abs(dx) ? sy : 0);
    else if (std::abs(dy) > std::abs(dx))
        last -= QPoint(2 * std::abs(dx) >= std::abs(dy) ? sx : 0, sy);
    else
        last -= QPoint(sx, sy);
    if (last == from)
        m_painter->drawPoint(from);
    else
        m_painter->drawLine(from, last);
    return true;
}

bool CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_painter || right - left < 1 || bottom - top < 1)
        return true;
    // Qt's outline covers width + 1 pixels; the box excludes its right and bottom edges.
    m_painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    return true;
}

bool CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_painter || right - left < 1 || bottom - top < 1)
        return true;
    // A box from 0 to 10 gives a QRect of width 9, whose outline covers pixels 0 to 9.
    m_painter->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    return true;
}

void CDC::SetPixel(int x, int y, COLORREF color)
{
    if (!m_painter)
        return;
    // Save and restore keep the selected pen in the painter, since this pen does not go through
    // m_pen.
    m_painter->save();
    m_painter->setPen(QPen(ToQColor(color), 0));
    m_painter->drawPoint(x, y);
    m_painter->restore();
}

CPalette *CDC::SelectPalette(CPalette *palette, bool forceBackground)
{
    (void)forceBackground;
    CPalette *old = m_palette;
    m_palette = palette;
    return old;
}

UINT CDC::RealizePalette() { return m_palette ? m_palette->RealizePalette() : 0; }

QPoint CDC::SetViewportOrg(QPoint origin)
{
    const QPoint old = m_viewportOrg;
    if (m_painter) {
        QTransform t = m_painter->transform();
        // Only the difference to the old origin is applied, so a transform the painter already had
        // is kept: going from (10,0) to (25,0) shifts by 15.
        t.translate(origin.x() - old.x(), origin.y() - old.y());
        m_painter->setTransform(t);
    }
    m_viewportOrg = origin;
    return old;
}

void CDC::DPtoLP(QPoint *points, int count) const
{
    for (int i = 0; i < count; ++i)
        points[i] -= m_viewportOrg;
}

void CDC::LPtoDP(QPoint *points, int count) const
{
    for (int i = 0; i < count; ++i)
        points[i] += m_viewportOrg;
}

QRect CDC::GetClipBox() const
{
    if (!m_painter)
        return {};
    if (m_painter->hasClipping())
        return m_painter->clipBoundingRect().toAlignedRect();
    // Without clipping the whole device is the area, moved back by the origin: with origin (-50,0)
    // its left edge is at logical 50.
    QRect device(QPoint(0, 0), QSize(m_painter->device()->width(), m_painter->device()->height()));
    return device.translated(-m_viewportOrg);
}

CClientDC::CClientDC(QWidget *widget) : CDC(nullptr) { (void)widget; }
