#include "MagnifierWnd.h"

#include "core/PointerReadout.h"
#include "images/PaintPackedDibZoomed.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

const QColor kOutside(128, 128, 128);    // where the picture ends
const QColor kGrid(160, 160, 160, 110);  // light on dark pixels and dark on light ones
const QColor kCrosshair(255, 0, 0);

} // namespace

CMagnifierWnd::CMagnifierWnd(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kLoupe, kLoupe + kTextHeight);
}

QPoint CMagnifierWnd::PlaceNear(QPoint pointer, QSize size, const QRect &screen)
{
    int x = pointer.x() + kGap, y = pointer.y() + kGap;
    if (x + size.width() > screen.right() + 1)
        x = pointer.x() - kGap - size.width();
    if (y + size.height() > screen.bottom() + 1)
        y = pointer.y() - kGap - size.height();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

void CMagnifierWnd::ShowAt(const PackedDib &picture, PixelPoint pixel, QPoint pointer)
{
    m_picture = &picture;
    m_pixel = pixel;
    m_text = QString::fromStdString(PointerReadout(pixel, nullptr));
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(pointer, size());
    move(PlaceNear(pointer, size(), area));
    if (isHidden())
        show();
    update();
}

void CMagnifierWnd::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect loupe(0, 0, kLoupe, kLoupe);
    p.fillRect(loupe, kOutside);
    const int first = kSpan / 2; // pixels left of and above the centre one
    if (m_picture != nullptr && !m_picture->IsEmpty()) {
        p.save();
        p.setClipRect(loupe);
        const QPoint origin(-(m_pixel.x - first) * kScale, -(m_pixel.y - first) * kScale);
        PaintPackedDibZoomed(p, origin, *m_picture, kScale, 1, m_cache);
        p.restore();
    }
    p.setPen(kGrid);
    for (int i = 1; i < kSpan; ++i) {
        p.drawLine(i * kScale, 0, i * kScale, kLoupe - 1);
        p.drawLine(0, i * kScale, kLoupe - 1, i * kScale);
    }
    // The centre pixel framed, and the crosshair's arms up to its frame.
    const int c0 = first * kScale, c1 = c0 + kScale;
    const int mid = c0 + kScale / 2;
    p.setPen(kCrosshair);
    p.drawRect(c0, c0, kScale, kScale);
    p.drawLine(mid, 0, mid, c0 - 1);
    p.drawLine(mid, c1 + 1, mid, kLoupe - 1);
    p.drawLine(0, mid, c0 - 1, mid);
    p.drawLine(c1 + 1, mid, kLoupe - 1, mid);
    const QRect label(0, kLoupe, kLoupe, kTextHeight);
    p.fillRect(label, palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(label, Qt::AlignCenter, m_text);
}
