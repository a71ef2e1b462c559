/*
 * Paints a scroll bar back to front with flat fills: the groove over the whole rectangle, then the
 * two arrow buttons, then the thumb. Positions come from subControlRect, which is not overridden,
 * so drawing and mouse hits agree.
 */
#include "framework/FlatScrollBarStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// A raised box: a dark frame one pixel wide around the fill, each edge its own rectangle.
void Box(QPainter *p, const QRect &r, const QColor &fill, const QColor &frame)
{
    if (r.isEmpty())
        return;
    // The frame colour fills the whole box and the inside is painted over it. A box two pixels
    // wide or high has no inside and stays frame-coloured.
    p->fillRect(r, frame);
    if (r.width() > 2 && r.height() > 2)
        p->fillRect(r.adjusted(1, 1, -1, -1), fill);
}

} // namespace

// A widget does not take ownership of a style set on it, so the owner deletes this one as its
// child.
FlatScrollBarStyle::FlatScrollBarStyle(QObject *owner) { setParent(owner); }

void FlatScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette &pal = bar->palette;
    const bool enabled = bar->state.testFlag(State_Enabled);
    const QColor frame = pal.color(QPalette::Dark);
    auto part = [&](SubControl sc) { return subControlRect(CC_ScrollBar, bar, sc, widget); };
    // The bar's sunken state does not say which part is held; activeSubControls does, so both are
    // tested.
    auto pressed = [&](SubControl sc) {
        return bar->activeSubControls.testFlag(sc) && bar->state.testFlag(State_Sunken);
    };

    painter->fillRect(bar->rect, pal.color(QPalette::Midlight));
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const struct {
        SubControl sc;
        PrimitiveElement arrow;
    } buttons[] = {
        {SC_ScrollBarSubLine, horizontal ? PE_IndicatorArrowLeft : PE_IndicatorArrowUp},
        {SC_ScrollBarAddLine, horizontal ? PE_IndicatorArrowRight : PE_IndicatorArrowDown},
    };
    for (const auto &b : buttons) {
        const QRect r = part(b.sc);
        Box(painter, r, pal.color(pressed(b.sc) ? QPalette::Mid : QPalette::Button), frame);
        QStyleOption arrow(*bar);
        // The arrow keeps three pixels from the button's edge: a 16-pixel button leaves 10 for it.
        arrow.rect = r.adjusted(3, 3, -3, -3);
        arrow.state = enabled ? State_Enabled : State_None;
        proxy()->drawPrimitive(b.arrow, &arrow, painter, widget);
    }
    // With nothing to scroll, or when disabled, the bar shows no thumb.
    if (enabled && bar->maximum > bar->minimum)
        Box(painter, part(SC_ScrollBarSlider),
            pal.color(pressed(SC_ScrollBarSlider) ? QPalette::Mid : QPalette::Button), frame);
}
