// What the magnifier draws around a pixel, where it goes, and that it takes neither the focus
// nor a click.
#include "MagnifierWnd.h"

#include "ViewTestPictures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kW = 40, kH = 30;

int Index(int x, int y) { return (x * 7 + y * 13) & 255; }
QRgb Grey(int i) { return qRgb(i, i, i); }

PackedDib Pattern()
{
    PackedDib dib = viewtest::ToPackedDib(viewtest::DibBytes(kW, kH, 8));
    std::uint8_t *rows = PackedDibBits(dib.Data());
    const int row = PackedDibRowBytes(kW, 8);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            rows[(kH - 1 - y) * row + x] = std::uint8_t(Index(x, y));
    return dib;
}

// The window's pixel inside the square of picture pixel (x, y), away from the grid lines and
// the crosshair's arms, for a magnifier centred on `centre`.
QPoint Inside(PixelPoint centre, int x, int y)
{
    const int first = CMagnifierWnd::kSpan / 2;
    return {(x - centre.x + first) * CMagnifierWnd::kScale + 2, (y - centre.y + first) * CMagnifierWnd::kScale + 2};
}

TEST(Magnifier, ShowsThePixelsAroundThePointerAtEightTimes)
{
    const PackedDib picture = Pattern();
    CMagnifierWnd wnd;
    const PixelPoint centre{20, 10};
    wnd.ShowAt(picture, centre, QPoint(100, 100));
    const QImage shot = wnd.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(248, 268));
    // Every picture pixel of the 31 x 31 that lies on the picture, at its place.
    for (int dy = -15; dy <= 15; ++dy)
        for (int dx = -15; dx <= 15; ++dx) {
            const int x = centre.x + dx, y = centre.y + dy;
            const QPoint at = Inside(centre, x, y);
            const bool onPicture = x >= 0 && y >= 0 && x < kW && y < kH;
            ASSERT_EQ(shot.pixel(at), onPicture ? Grey(Index(x, y)) : qRgb(128, 128, 128)) << x << "," << y;
            // The whole inner square of the pixel has its colour: a sharp square.
            ASSERT_EQ(shot.pixel(at + QPoint(4, 4)), shot.pixel(at)) << x << "," << y;
        }
    EXPECT_EQ(wnd.Text(), "20, 10");
}

TEST(Magnifier, GridAndCrosshair)
{
    const PackedDib picture = Pattern();
    CMagnifierWnd wnd;
    wnd.ShowAt(picture, {20, 10}, QPoint(100, 100));
    const QImage shot = wnd.grab().toImage();
    const QRgb red = qRgb(255, 0, 0);
    // The grid line between two pixels differs from both squares beside it.
    for (int i : {3, 16, 29}) {
        const QPoint line(i * 8, 70 + 3);
        EXPECT_NE(shot.pixel(line), shot.pixel(line + QPoint(1, 0))) << i;
        EXPECT_NE(shot.pixel(line), shot.pixel(line - QPoint(1, 0))) << i;
    }
    // The centre pixel's frame and the crosshair's arms are red; the pixel itself shows.
    EXPECT_EQ(shot.pixel(120, 123), red);
    EXPECT_EQ(shot.pixel(128, 123), red);
    EXPECT_EQ(shot.pixel(124, 10), red);
    EXPECT_EQ(shot.pixel(124, 200), red);
    EXPECT_EQ(shot.pixel(10, 124), red);
    EXPECT_EQ(shot.pixel(240, 124), red);
    EXPECT_EQ(shot.pixel(124, 124), Grey(Index(20, 10)));
    EXPECT_NE(shot.pixel(100, 100), red);
    // The coordinates are written under the loupe: the label is not one plain colour.
    const QRgb background = shot.pixel(1, 250);
    int marked = 0;
    for (int y = 248; y < 268; ++y)
        for (int x = 0; x < 248; ++x)
            marked += shot.pixel(x, y) != background;
    EXPECT_GT(marked, 20);
}

// The snap cross sits on the loupe pixel of the position, a quarter pixel off a centre here;
// without a mark none is drawn.
TEST(Magnifier, SnapCrossWhereAClickWouldSnap)
{
    const PackedDib picture = Pattern();
    CMagnifierWnd wnd;
    wnd.ShowAt(picture, {20, 10}, QPoint(100, 100));
    const QRgb green = qRgb(0, 192, 0);
    auto greens = [&] {
        const QImage shot = wnd.grab().toImage();
        int n = 0;
        for (int y = 0; y < CMagnifierWnd::kLoupe; ++y)
            for (int x = 0; x < CMagnifierWnd::kLoupe; ++x)
                n += shot.pixel(x, y) == green;
        return std::pair{n, shot};
    };
    EXPECT_EQ(greens().first, 0);
    // Pixel (22.25, 9) is loupe pixel 8 * (22.25 - 5) + 4 = 142, 8 * (9 - -5) + 4 = 116.
    wnd.SetSnapMark(PixelPointF{22.25, 9});
    const auto [count, shot] = greens();
    EXPECT_EQ(count, 21);
    for (QPoint p : {QPoint(142, 116), QPoint(137, 116), QPoint(147, 116), QPoint(142, 111), QPoint(142, 121)})
        EXPECT_EQ(shot.pixel(p), green) << p.x() << "," << p.y();
    wnd.SetSnapMark(std::nullopt);
    EXPECT_EQ(greens().first, 0);
}

TEST(Magnifier, FollowsAnotherPixelAndThePictureCorner)
{
    const PackedDib picture = Pattern();
    CMagnifierWnd wnd;
    wnd.ShowAt(picture, {20, 10}, QPoint(100, 100));
    wnd.ShowAt(picture, {0, 29}, QPoint(300, 200));
    EXPECT_EQ(wnd.Pixel(), (PixelPoint{0, 29}));
    EXPECT_EQ(wnd.Text(), "0, 29");
    const QImage shot = wnd.grab().toImage();
    EXPECT_EQ(shot.pixel(Inside({0, 29}, 0, 29) + QPoint(0, 0)), Grey(Index(0, 29)));
    EXPECT_EQ(shot.pixel(Inside({0, 29}, 3, 20)), Grey(Index(3, 20)));
    EXPECT_EQ(shot.pixel(Inside({0, 29}, -1, 29)), qRgb(128, 128, 128));
    EXPECT_EQ(shot.pixel(Inside({0, 29}, 2, 30)), qRgb(128, 128, 128));
}

TEST(Magnifier, NeverTakesTheFocusOrAClick)
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    const PackedDib picture = Pattern();
    CMagnifierWnd wnd;
    wnd.ShowAt(picture, {5, 5}, edit.mapToGlobal(QPoint(10, 10)));
    QTest::qWait(20);
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_TRUE(wnd.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(wnd.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(wnd.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(wnd.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(QApplication::activeWindow(), &edit);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
}

// On the screen: the window keeps its size in logical pixels, stays inside the screen's available
// area and clear of a circle as wide as itself around the pointer.
TEST(Magnifier, PlacedInsideTheScreenAndClearOfThePointer)
{
    const PackedDib picture = Pattern();
    CMagnifierWnd wnd;
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    const QSize logical(CMagnifierWnd::kLoupe, CMagnifierWnd::kLoupe + CMagnifierWnd::kTextHeight);
    ASSERT_GE(area.width(), 2 * logical.width()) << "a screen with room on one side";
    const int middle = area.center().y();
    for (const QPoint pointer : {area.topLeft(), QPoint(area.left() + 40, middle), area.bottomLeft(), area.topRight(),
                                 QPoint(area.right() - 40, middle), area.bottomRight()}) {
        wnd.ShowAt(picture, PixelPoint{5, 5}, pointer);
        const QRect placed = wnd.geometry();
        EXPECT_EQ(placed.size(), logical);
        EXPECT_TRUE(area.contains(placed)) << pointer.x() << ", " << pointer.y();
        const int dx = std::max({placed.left() - pointer.x(), 0, pointer.x() - placed.right() - 1});
        const int dy = std::max({placed.top() - pointer.y(), 0, pointer.y() - placed.bottom() - 1});
        EXPECT_GE(dx * dx + dy * dy, logical.width() * logical.width()) << pointer.x() << ", " << pointer.y();
    }
}

} // namespace
