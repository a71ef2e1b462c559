#include "MagnifierWnd.h"

#include "core/MagnifierPlacement.h"
#include "core/PointerReadout.h"
#include "images/PaintPackedDibZoomed.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

constexpr QRgb kOutside = 0xFF808080u; // where the picture ends
constexpr QRgb kCrosshair = 0xFFFF0000u;
constexpr QRgb kSnapMark = 0xFF00C000u;
constexpr int kSnapArm = 5; // screen pixels each way from the cross's centre

// The grid: a quarter of mid grey over the pixel, light on dark pixels and dark on light ones.
QRgb GridOver(QRgb p)
{
    auto mix = [](int c) { return (3 * c + 160 + 2) / 4; };
    return qRgb(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p)));
}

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

CMagnifierWnd::~CMagnifierWnd() = default;

QPoint CMagnifierWnd::PlaceNear(QPoint pointer, QSize size, const QRect &screen)
{
    const WindowPosition at = PlaceBesidePointer(pointer.x(), pointer.y(), size.width(), size.height(),
                                                 {screen.left(), screen.top(), screen.width(), screen.height()});
    return {at.x, at.y};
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

void CMagnifierWnd::ShowAt(const PackedDib &picture, PixelPointF at, QPoint pointer, const ReferenceFrame *complete)
{
    ShowAt(picture, WholePixel(at), pointer);
    m_text = QString::fromStdString(MagnifierText(at, complete));
}

void CMagnifierWnd::SetSnapMark(std::optional<PixelPointF> at)
{
    if (at == m_snapMark)
        return;
    m_snapMark = at;
    update();
}

void CMagnifierWnd::paintEvent(QPaintEvent *)
{
    // The loupe is made pixel by pixel in an image of its own: the grid's few thousand pixels
    // cost less that way than as lines through the painter.
    m_loupe.fill(kOutside);
    const int first = kSpan / 2; // pixels left of and above the centre one
    if (m_picture != nullptr && !m_picture->IsEmpty()) {
        QPainter p(&m_loupe);
        const QPoint origin(-(m_pixel.x - first) * kScale, -(m_pixel.y - first) * kScale);
        PaintPackedDibZoomed(p, origin, *m_picture, kScale, 1, m_cache);
    }
    for (int y = 0; y < kLoupe; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_loupe.scanLine(y));
        if (y % kScale == 0 && y > 0) {
            for (int x = 0; x < kLoupe; ++x)
                line[x] = GridOver(line[x]);
        } else {
            for (int x = kScale; x < kLoupe; x += kScale)
                line[x] = GridOver(line[x]);
        }
    }
    // The centre pixel framed, and the crosshair's arms up to its frame.
    const int c0 = first * kScale, c1 = c0 + kScale, mid = c0 + kScale / 2;
    for (int i = 0; i < kLoupe; ++i) {
        const bool arm = i < c0 || i > c1;
        const bool frame = i >= c0 && i <= c1;
        if (arm) {
            m_loupe.setPixel(mid, i, kCrosshair);
            m_loupe.setPixel(i, mid, kCrosshair);
        }
        if (frame) {
            m_loupe.setPixel(i, c0, kCrosshair);
            m_loupe.setPixel(i, c1, kCrosshair);
            m_loupe.setPixel(c0, i, kCrosshair);
            m_loupe.setPixel(c1, i, kCrosshair);
        }
    }
    if (m_snapMark) {
        // The loupe pixel under the position: picture pixel centres lie half a square in.
        const int x = int(std::floor((m_snapMark->x - (m_pixel.x - first)) * kScale + kScale / 2.0));
        const int y = int(std::floor((m_snapMark->y - (m_pixel.y - first)) * kScale + kScale / 2.0));
        for (int i = -kSnapArm; i <= kSnapArm; ++i) {
            if (m_loupe.valid(x + i, y))
                m_loupe.setPixel(x + i, y, kSnapMark);
            if (m_loupe.valid(x, y + i))
                m_loupe.setPixel(x, y + i, kSnapMark);
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, m_loupe);
    const QRect label(0, kLoupe, kLoupe, kTextHeight);
    p.fillRect(label, palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(label, Qt::AlignCenter, m_text);
}
