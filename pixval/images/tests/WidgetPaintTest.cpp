// A picture painted by a widget: only the exposed area of the window changes, at the widget's
// place in the window.
#include "images/PaintPackedDib.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 1-bit picture of one colour: entry 0 of its table, set to the given colour.
PackedDib Plain(int w, int h, QRgb colour)
{
    // The header takes 40 bytes, the two colour entries 4 bytes each, and the rows follow. A DIB
    // row is padded to a multiple of 4 bytes, so 3000 one-bit pixels fill 375 bytes and occupy
    // 376. What is not written below, the pixel bits included, has to be zero already for the
    // whole picture to select entry 0.
    const std::int32_t row = PackedDibRowBytes(w, 1);
    PackedDib dib = PackedDib::Allocate(40 + 8 + std::size_t(row) * std::size_t(h));
    std::uint8_t *p = dib.Data();
    p[0] = 40;
    std::memcpy(p + 4, &w, 4);
    std::memcpy(p + 8, &h, 4);
    p[12] = 1;
    p[14] = 1;
    p[40] = std::uint8_t(qBlue(colour));
    p[41] = std::uint8_t(qGreen(colour));
    p[42] = std::uint8_t(qRed(colour));
    return dib;
}

class PictureWidget : public QWidget {
public:
    // Not owned. paintEvent reads it without a check, so it has to be set before the widget is
    // shown.
    const PackedDib *picture = nullptr;
    // The picture point at the widget's top-left corner: (1000, 900) puts picture columns 1000 to
    // 1199 into a widget 200 wide.
    QPoint scroll;
    QImage window; // what the window's pixels were after the last paint
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.translate(-scroll);
        const DibRect all{0, 0, std::int16_t(PackedDibWidth(picture->Data())),
                          std::int16_t(PackedDibHeight(picture->Data()))};
        PaintPackedDib(p, all, *picture, all);
        // While a widget paints, the engine's device can be the image behind the whole window, so
        // pixels in the copy count from the window's corner and not the widget's.
        QPaintDevice *device = p.paintEngine()->paintDevice();
        if (device->devType() == QInternal::Image)
            window = static_cast<QImage *>(device)->copy();
        ++paints;
    }
};

TEST(WidgetPaint, OnlyTheExposedAreaChanges)
{
    const PackedDib red = Plain(3000, 2000, qRgb(255, 0, 0));
    const PackedDib blue = Plain(3000, 2000, qRgb(0, 0, 255));
    QWidget top;
    top.resize(300, 200);
    auto *view = new PictureWidget;
    view->setParent(&top);
    view->setGeometry(20, 30, 200, 100);
    view->picture = &red;
    view->scroll = QPoint(1000, 900);
    top.show();
    for (int i = 0; i < 50 && view->paints == 0; ++i)
        QCoreApplication::processEvents();
    ASSERT_GT(view->paints, 0);
    if (view->window.isNull())
        GTEST_SKIP() << "this platform does not paint widgets into an image";

    // Assigning the pointer paints nothing by itself. The repaint covers columns 10 to 59 and rows
    // 10 to 29 of the widget, and the checks sit on both sides of those edges.
    view->picture = &blue;
    const int before = view->paints;
    view->repaint(QRect(10, 10, 50, 20));
    ASSERT_GT(view->paints, before);
    EXPECT_EQ(view->window.pixel(20 + 199, 30 + 99) & 0xFFFFFF, 0xFF0000u) << "the widget's far corner, painted first";
    const QImage &w = view->window;
    EXPECT_EQ(w.pixel(20 + 10, 30 + 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(w.pixel(20 + 59, 30 + 29) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(w.pixel(20 + 60, 30 + 10) & 0xFFFFFF, 0xFF0000u) << "right of the exposed area";
    EXPECT_EQ(w.pixel(20 + 10, 30 + 30) & 0xFFFFFF, 0xFF0000u) << "below the exposed area";
    EXPECT_EQ(w.pixel(20 + 9, 30 + 9) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(w.pixel(10, 10) & 0xFFFFFF, 0xFF0000u) << "outside the widget";
    EXPECT_NE(w.pixel(20 + 200, 30 + 50) & 0xFFFFFF, 0xFF0000u) << "outside the widget";

    // Two exposed corners: what lies between them keeps the old picture.
    view->picture = &red;
    // The bounding box of the two corners is the whole widget, so the blue pixel at (30, 15) would
    // turn red if painting went by that box instead of the region.
    view->repaint(QRegion(0, 0, 20, 20) + QRegion(180, 80, 20, 20));
    const QImage &again = view->window;
    EXPECT_EQ(again.pixel(20 + 5, 30 + 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(again.pixel(20 + 190, 30 + 90) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(again.pixel(20 + 30, 30 + 15) & 0xFFFFFF, 0x0000FFu) << "between the exposed corners";
}

} // namespace
