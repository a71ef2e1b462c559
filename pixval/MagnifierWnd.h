#pragma once
// The magnifier: a small window beside the pointer showing the 31 x 31 picture pixels around one
// pixel at 8 times their size, with the pixel grid, a crosshair on that pixel and its
// coordinates under it. It never takes the focus or a click. The view creates one while the
// Magnifier command is ticked, calls ShowAt on every pointer move over the picture and hides it
// when the pointer leaves the picture.

#include "core/ReferenceFrame.h"
#include "core/PixelPoint.h"
#include "gdi/ReducedDibCache.h"

#include <QImage>

#include <optional>
#include <QRect>
#include <QString>
#include <QWidget>

class PackedDib;

class CMagnifierWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpan = 31; // picture pixels each way
    static constexpr int kScale = 8; // screen pixels per picture pixel
    static constexpr int kLoupe = kSpan * kScale;
    static constexpr int kTextHeight = 20;

    explicit CMagnifierWnd(QWidget *owner = nullptr);
    ~CMagnifierWnd() override;

    // Shows the pixels around `pixel` of the picture (which must outlive the window's next
    // paint or the next ShowAt) beside the global point `pointer`.
    void ShowAt(const PackedDib &picture, PixelPoint pixel, QPoint pointer);
    // The same around the pixel holding `at`, its text the graph values of `at` while the
    // calibration is complete (null otherwise).
    void ShowAt(const PackedDib &picture, PixelPointF at, QPoint pointer, const ReferenceFrame *complete);

    // A small cross where a click would snap; none to hide it.
    void SetSnapMark(std::optional<PixelPointF> at);
    std::optional<PixelPointF> SnapMark() const { return m_snapMark; }

    PixelPoint Pixel() const { return m_pixel; }
    QString Text() const { return m_text; }

    // The window's top-left for a window of `size` beside `pointer` within the screen's area (in
    // logical pixels, whatever the scale factor), clear of the pointer's surroundings.
    static QPoint PlaceNear(QPoint pointer, QSize size, const QRect &screen);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PackedDib *m_picture = nullptr;
    PixelPoint m_pixel;
    std::optional<PixelPointF> m_snapMark;
    QString m_text;
    gdi::ReducedDibCache m_cache{0}; // unused at an enlargement
    QImage m_loupe{kLoupe, kLoupe, QImage::Format_RGB32};
};
