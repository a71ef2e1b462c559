#pragma once

// A device context over a QPainter, with the drawing rules of the original calls: LineTo does
// not draw its end point, Ellipse and Rectangle leave out the right and bottom edges of their
// box. The viewport origin maps logical to device coordinates (DPtoLP / LPtoDP).

#include "framework/Afx.h"

#include <QPoint>
#include <QRect>

class QPainter;
class CPalette;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;

enum StockObject { WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN };

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, COLORREF color);
    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    bool IsCreated() const { return m_created; }

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = RGB(0, 0, 0);
    bool m_created = false;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color);
    bool IsNull() const { return m_null; }
    COLORREF Color() const { return m_color; }

private:
    COLORREF m_color = RGB(255, 255, 255);
    bool m_null = false;
    friend class CDC;
};

class CDC {
public:
    explicit CDC(QPainter *painter);
    ~CDC();
    CDC(const CDC &) = delete;
    CDC &operator=(const CDC &) = delete;

    QPainter *GetPainter() const { return m_painter; }

    // Selecting gives the previous object, so that it can be selected back in.
    CPen *SelectObject(CPen *pen);
    CBrush *SelectObject(CBrush *brush);
    // Stock pens and brushes; the previous pen or brush is given through the pointers when set.
    void SelectStockObject(StockObject object);
    int SetROP2(int mode);

    QPoint MoveTo(int x, int y);
    QPoint MoveTo(QPoint p) { return MoveTo(p.x(), p.y()); }
    bool LineTo(int x, int y);
    bool LineTo(QPoint p) { return LineTo(p.x(), p.y()); }
    QPoint GetCurrentPosition() const { return m_current; }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Rectangle(int left, int top, int right, int bottom);
    void SetPixel(int x, int y, COLORREF color);

    CPalette *SelectPalette(CPalette *palette, bool forceBackground);
    UINT RealizePalette();

    QPoint SetViewportOrg(QPoint origin);
    QPoint GetViewportOrg() const { return m_viewportOrg; }
    void DPtoLP(QPoint *points, int count = 1) const;
    void LPtoDP(QPoint *points, int count = 1) const;
    QPoint DPtoLP(QPoint p) const
    {
        DPtoLP(&p);
        return p;
    }
    // The area to paint, in logical units.
    QRect GetClipBox() const;

private:
    void ApplyPen();
    void ApplyBrush();

    QPainter *m_painter;
    CPen m_defaultPen;
    CBrush m_defaultBrush;
    CPen m_stockPen;
    CBrush m_stockBrush;
    CPen *m_pen;
    CBrush *m_brush;
    CPalette *m_palette = nullptr;
    QPoint m_current;
    QPoint m_viewportOrg;
    int m_rop = R2_COPYPEN;
};

// A device context for a widget outside painting (GetDC / ReleaseDC): converts points, draws
// nothing visible.
class CClientDC : public CDC {
public:
    explicit CClientDC(class QWidget *widget);
};
