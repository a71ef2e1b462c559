#pragma once

// A scrolling view in one-pixel-per-unit mapping (MM_TEXT): scroll bars appear while the window
// is smaller than the total size; OnPrepareDC moves the origin to the scroll position, so OnDraw
// and DPtoLP work in document coordinates. Only the exposed area is painted: a scroll moves what
// is on the screen and paints only the strip it uncovers (an opaque view gets the move: one that
// fills its background, or one with Qt::WA_OpaquePaintEvent whose OnDraw covers every pixel of
// the client area it is given; any other is painted whole). The scroll bars paint every pixel
// of their own; an opaque view's corner between them is filled with the background.
// A zooming view gives its content size in screen pixels with SetContentSize, which also puts
// the scroll position where the zoom's anchor wants it, and draws in screen pixels.

#include "framework/View.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QScrollBar;

inline constexpr int MM_TEXT = 1;

// The turn of one wheel click, in a wheel event's eighths of a degree.
inline constexpr int WHEEL_DELTA = 120;

class CScrollView : public CView {
    Q_OBJECT
public:
    explicit CScrollView(QWidget *parent = nullptr);
    ~CScrollView() override;

    // An empty page or line size takes the defaults: page = 1/10 of the total, line = 1/10 of
    // the page (each at least one unit).
    void SetScrollSizes(int mapMode, QSize total, QSize page = QSize(), QSize line = QSize());
    QSize GetTotalSize() const { return m_total; }
    QSize GetPageSize() const { return m_page; }
    QSize GetLineSize() const { return m_line; }
    QPoint GetScrollPosition() const;
    void ScrollToPosition(QPoint position);
    // Moves the scroll position by delta, kept inside the scroll range.
    void ScrollBy(QPoint delta);
    // New total size (screen pixels) and scroll position in one step, with the page and line
    // steps as SetScrollSizes takes them: painted once, nothing moved from the old content.
    void SetContentSize(QSize total, QPoint position, QSize page = QSize(), QSize line = QSize());
    // The area the view draws in, without the scroll bars (device units).
    QRect ClientRect() const;
    // The area it would draw in at another total size: without the bars that size needs, so a
    // zoom can aim its scroll position before the bars change.
    QRect ClientRectFor(QSize total) const;

    void OnPrepareDC(CDC *pDC) override;

    QScrollBar *HorizontalBar() const { return m_hBar; }
    QScrollBar *VerticalBar() const { return m_vBar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // The arrow keys scroll a line, Page Up and Page Down a page, Home and End to the left and
    // right edges (with Ctrl, to the top left and bottom right).
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct BarLayout {
        bool needH = false;
        bool needV = false;
        QRect client;
    };
    BarLayout Layout(QSize total, int barWidth, int barHeight) const;
    void UpdateBars();
    void SetSizes(QSize total, QSize page, QSize line);
    // A bar moved: the content follows by moving the pixels already shown.
    void Scrolled();

    QSize m_total{1, 1};
    QSize m_page{1, 1};
    QSize m_line{1, 1};
    QScrollBar *m_hBar;
    QScrollBar *m_vBar;
    QPoint m_shown;     // the scroll position the screen shows
    int m_barWidth = 0; // the bars' thickness at the last layout (a style's size hint costs)
    int m_barHeight = 0;
    bool m_resetting = false; // sizes and position change together: repaint, do not move
    QPoint m_wheelTurned;     // wheel turned short of a click, in eighths of a degree
};
