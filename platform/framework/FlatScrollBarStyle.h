#pragma once

// The scroll bars of a scrolling view drawn in plain filled rectangles: groove, thumb and arrow
// buttons in the palette's colours, with the sizes, hit areas and behaviour of the style under
// it. A thumb moves on every scroll step, and the gradients and lines of the desktop style cost
// more per step than the picture strip the step uncovers; plain rectangles cost little.

#include <QProxyStyle>

class FlatScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit FlatScrollBarStyle(QObject *owner);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
