#pragma once

// A scrolling view in one-pixel-per-unit mapping (MM_TEXT): scroll bars appear while the window
// is smaller than the total size; OnPrepareDC moves the origin to the scroll position, so OnDraw
// and DPtoLP work in document coordinates. Only the exposed area is painted.

#include "framework/View.h"

#include <QPoint>
#include <QSize>

class QScrollBar;

inline constexpr int MM_TEXT = 1;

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
    // The area the view draws in, without the scroll bars (device units).
    QRect ClientRect() const;

    void OnPrepareDC(CDC *pDC) override;

    QScrollBar *HorizontalBar() const { return m_hBar; }
    QScrollBar *VerticalBar() const { return m_vBar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void UpdateBars();

    QSize m_total{1, 1};
    QSize m_page{1, 1};
    QSize m_line{1, 1};
    QScrollBar *m_hBar;
    QScrollBar *m_vBar;
};
