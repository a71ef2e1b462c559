/*
 * Makes a QIcon whose engine holds two ordinary icons and picks one by the device-pixel ratio of
 * each request. Pixmaps and painting come from the chosen icon, while sizes are reported from the
 * normal one alone, so a layout does not depend on which drawing is shown.
 */
#include "framework/TwoResolutionIcon.h"

#include <QIconEngine>
#include <QPainter>

namespace {

class TwoResolutionIconEngine : public QIconEngine {
public:
    TwoResolutionIconEngine(const QPixmap &normal, const QPixmap &large) : m_normal(normal), m_large(large) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels; the drawing for the ratio gives it, made disabled or selected
    // as Qt makes any pixmap, and shrunk if larger.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The ratio goes on as 1.0 because the size is already in device pixels; passing the real
        // ratio would enlarge it twice.
        return For(scale).pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        // A 16 x 15 rectangle at ratio 2 asks for 32 x 30 pixels, which are then drawn into the
        // original rectangle.
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_normal.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_normal.availableSizes(mode, state);
    }

    QIconEngine *clone() const override { return new TwoResolutionIconEngine(*this); }

private:
    const QIcon &For(qreal scale) const { return scale >= kLargeDrawingFromRatio ? m_large : m_normal; }

    QIcon m_normal;
    QIcon m_large;
};

} // namespace

QIcon TwoResolutionIcon(const QPixmap &normal, const QPixmap &large)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new TwoResolutionIconEngine(normal, large));
}
