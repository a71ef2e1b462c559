/*
 * Checks drawing and scrolling by looking at pixels and coordinates rather than at recorded calls.
 * The device context tests paint on a small white image and test single pixels for black, mainly
 * to pin down which edge pixels are left out. The scroll view test follows one view through its
 * default steps, a scrolled position, a real repaint and a picture that needs no scrolling.
 */
#include "framework/DC.h"
#include "framework/ScrollView.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage Canvas()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Demands exact black, so a grey pixel from smoothed edges would not count.
bool Black(const QImage &image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }

} // namespace

TEST(FrameworkDC, LineToLeavesOutItsEndPoint)
{
    QImage image = Canvas();
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        CDC dc(&painter);
        dc.MoveTo(2, 5);
        dc.LineTo(8, 5);
        dc.MoveTo(10, 2);
        dc.LineTo(10, 9);
        dc.MoveTo(3, 3);
        dc.LineTo(3, 3); // nothing at all
    }
    for (int x = 2; x < 8; ++x)
        EXPECT_TRUE(Black(image, x, 5)) << x;
    EXPECT_FALSE(Black(image, 8, 5));
    EXPECT_FALSE(Black(image, 1, 5));
    EXPECT_TRUE(Black(image, 10, 2));
    EXPECT_TRUE(Black(image, 10, 8));
    EXPECT_FALSE(Black(image, 10, 9));
    EXPECT_FALSE(Black(image, 3, 3));
}

TEST(FrameworkDC, EllipseAndRectangleExcludeRightAndBottomEdges)
{
    QImage image = Canvas();
    {
        QPainter painter(&image);
        CDC dc(&painter);
        dc.SelectStockObject(NULL_BRUSH);
        // Right and bottom are exclusive: the outline covers x from 2 to 7 and y from 2 to 5.
        dc.Rectangle(2, 2, 8, 6);
        dc.Ellipse(10, 10, 17, 17);
    }
    EXPECT_TRUE(Black(image, 2, 2));
    EXPECT_TRUE(Black(image, 7, 5));
    EXPECT_FALSE(Black(image, 8, 5));
    EXPECT_FALSE(Black(image, 7, 6));
    EXPECT_FALSE(Black(image, 4, 4)); // hollow
    // The circle touches its box's left and top edges, never x = 17 or y = 17.
    bool left = false, top = false, outside = false;
    for (int i = 0; i < 20; ++i) {
        left |= Black(image, 10, i);
        top |= Black(image, i, 10);
        outside |= Black(image, 17, i) || Black(image, i, 17);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(top);
    EXPECT_FALSE(outside);
    // The box spans 10 to 16 in both directions, so its middle row is 13 and the circle reaches
    // its last column there.
    EXPECT_TRUE(Black(image, 16, 13));
}

TEST(FrameworkDC, ViewportOriginConvertsBetweenDeviceAndLogical)
{
    QImage image = Canvas();
    QPainter painter(&image);
    CDC dc(&painter);
    // Logical is device minus origin: 5 - (-30) = 35 and 6 - (-40) = 46.
    dc.SetViewportOrg(QPoint(-30, -40));
    EXPECT_EQ(dc.DPtoLP(QPoint(5, 6)), QPoint(35, 46));
    QPoint p(35, 46);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, QPoint(5, 6));
    // Logical (32, 41) lands on device (2, 1), and the line stops short of device x = 4.
    dc.MoveTo(32, 41);
    dc.LineTo(34, 41);
    painter.end();
    EXPECT_TRUE(Black(image, 2, 1));
    EXPECT_TRUE(Black(image, 3, 1));
    EXPECT_FALSE(Black(image, 4, 1));
}

namespace {

struct PictureView : CScrollView {
    QRect lastClip;
    void OnDraw(CDC *pDC) override { lastClip = pDC->GetClipBox(); }
};

} // namespace

TEST(FrameworkScrollView, DefaultStepsAndScrolledCoordinates)
{
    PictureView view;
    view.resize(200, 150);
    view.SetScrollSizes(MM_TEXT, QSize(1000, 800));
    // With no sizes given, a page is a tenth of the document and a line a tenth of a page: 1000
    // gives 100, then 10.
    EXPECT_EQ(view.GetPageSize(), QSize(100, 80));
    EXPECT_EQ(view.GetLineSize(), QSize(10, 8));
    EXPECT_FALSE(view.HorizontalBar()->isHidden());
    EXPECT_FALSE(view.VerticalBar()->isHidden());
    EXPECT_EQ(view.HorizontalBar()->singleStep(), 10);

    view.ScrollToPosition(QPoint(300, 120));
    EXPECT_EQ(view.GetScrollPosition(), QPoint(300, 120));
    QImage image(200, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(&painter);
    view.OnPrepareDC(&dc);
    EXPECT_EQ(dc.DPtoLP(QPoint(10, 10)), QPoint(310, 130));

    // Painting draws only the exposed area, in document coordinates.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Forgets the clip from the first showing, so the checks below see only the requested repaint.
    view.lastClip = QRect();
    view.repaint(QRect(0, 0, 20, 10));
    // Device (0, 0) shows document point (300, 120) after the scroll. The clip may be smaller than
    // the exposed area but must not be empty, which is checked separately.
    EXPECT_TRUE(QRect(300, 120, 20, 10).contains(view.lastClip)) << view.lastClip.x() << "," << view.lastClip.y();
    EXPECT_FALSE(view.lastClip.isEmpty());

    // A picture that fits needs no bars and scrolls nowhere.
    view.SetScrollSizes(MM_TEXT, QSize(50, 40), QSize(), QSize(1, 1));
    EXPECT_TRUE(view.HorizontalBar()->isHidden());
    // The earlier position (300, 120) is pulled back, since nothing is left to scroll.
    EXPECT_EQ(view.GetScrollPosition(), QPoint(0, 0));
    EXPECT_EQ(view.GetLineSize(), QSize(1, 1));
    // The empty page size still gets the default tenth, while the line size passed explicitly is
    // kept.
    EXPECT_EQ(view.GetPageSize(), QSize(5, 4));
}
