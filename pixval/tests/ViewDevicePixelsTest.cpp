// What the view paints under the pointer is what a click there records: every device pixel of
// a grab holds the colour of the picture pixel a click on that device pixel gives, at the zoom
// steps below, at and above actual size. CTest runs this program at the scale factors 1, 1.5
// and 2 (QT_SCALE_FACTOR).
#include "ViewTestFixture.h"

#include "core/WidgetToPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

using namespace viewtest;

constexpr int kWidth = 900, kHeight = 700;

bool White(int x, int y) { return (x + y) % 2 == 0; }

// A one-pixel checkerboard, white where x + y is even, black elsewhere.
PackedDib Checkerboard()
{
    PackedDib dib = ToPackedDib(DibBytes(kWidth, kHeight, 8));
    const int rowBytes = (kWidth + 3) / 4 * 4;
    std::uint8_t *rows = dib.Data() + 40 + 256 * 4;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rows[std::size_t(kHeight - 1 - y) * std::size_t(rowBytes) + std::size_t(x)] = White(x, y) ? 255 : 0;
    return dib;
}

struct Case {
    Zoom zoom;
    QPoint scroll;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << "zoom" << c.zoom.num << "_" << c.zoom.den << "_scroll" << c.scroll.x() << "_" << c.scroll.y();
}

class ViewDevicePixels : public ViewTest, public ::testing::WithParamInterface<Case> {
protected:
    void ShowCheckerboard()
    {
        const qreal scale = m_view->devicePixelRatioF();
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            ASSERT_EQ(scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()) << "the screen was not scaled";
        }
        m_doc.DeleteContents();
        m_doc.m_picture = Checkerboard();
        m_doc.PreparePicture();
        m_doc.UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
        m_view->OnInitialUpdate();
        m_view->ZoomTo(StepOf(GetParam().zoom), QPointF(0, 0));
        m_view->ScrollToPosition(GetParam().scroll);
        ASSERT_EQ(m_view->GetScrollPosition(), GetParam().scroll);
    }
    // Every device pixel of a grab against the pixel a click there records; `inverted` when the
    // colour table has black and white swapped.
    void ExpectClickedPixelsShown(const char *when, bool inverted = false);
};

void ViewDevicePixels::ExpectClickedPixelsShown(const char *when, bool inverted)
{
    const qreal scale = m_view->devicePixelRatioF();
    const Case c{GetParam().zoom, m_view->GetScrollPosition()};
    const QImage shown = Grab();
    const QRect client = m_view->ClientRect();
    int wrong = 0, grey = 0;
    for (int j = 0; j < shown.height() && (j + 1) / scale <= client.height(); ++j)
        for (int i = 0; i < shown.width() && (i + 1) / scale <= client.width(); ++i) {
            const PixelPoint p = WidgetToPicture(i / scale, j / scale, c.scroll.x(), c.scroll.y(), c.zoom);
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight) << i << "," << j;
            const QRgb got = shown.pixel(i, j);
            if (got != qRgb(0, 0, 0) && got != qRgb(255, 255, 255))
                ++grey;
            if (got != (White(p.x, p.y) != inverted ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) && wrong++ == 0)
                ADD_FAILURE() << when << ": device pixel " << i << "," << j << " shows " << std::hex << got << std::dec
                              << " where a click records " << p.x << "," << p.y;
        }
    EXPECT_EQ(wrong, 0) << when << ": device pixels unlike the pixel a click records";
    EXPECT_EQ(grey, 0) << when << ": device pixels neither black nor white";
}

TEST_P(ViewDevicePixels, EachDevicePixelShowsThePixelAClickThereRecords)
{
    ShowCheckerboard();
    ExpectClickedPixelsShown("shown");
}

// The view keeps what it painted and copies it when the same area is painted again: it still
// shows the pixel a click records after repaints, scrolls, resizes, a changed colour table and a
// new picture.
TEST_P(ViewDevicePixels, StaysSoWhenPaintedAgain)
{
    ShowCheckerboard();
    ExpectClickedPixelsShown("shown");
    ExpectClickedPixelsShown("painted again");
    m_view->ScrollToPosition(m_view->GetScrollPosition() + QPoint(0, 37));
    QApplication::processEvents();
    ExpectClickedPixelsShown("scrolled down");
    m_view->ScrollToPosition(m_view->GetScrollPosition() + QPoint(29, 0));
    QApplication::processEvents();
    ExpectClickedPixelsShown("scrolled across");
    m_view->resize(260, 200);
    QApplication::processEvents();
    ExpectClickedPixelsShown("made smaller");
    m_view->resize(330, 250);
    QApplication::processEvents();
    ExpectClickedPixelsShown("made larger");
    std::uint8_t *table = m_doc.m_picture.Data() + 40;
    for (int i = 0; i < 256 * 4; ++i)
        if (i % 4 != 3)
            table[i] = std::uint8_t(255 - table[i]);
    m_view->update();
    ExpectClickedPixelsShown("colour table inverted", true);
    const QPoint scroll = m_view->GetScrollPosition();
    m_doc.m_picture = Checkerboard();
    m_view->ZoomTo(StepOf(GetParam().zoom), QPointF(0, 0));
    m_view->ScrollToPosition(scroll);
    m_view->update();
    ExpectClickedPixelsShown("a new picture");
}

INSTANTIATE_TEST_SUITE_P(Zooms, ViewDevicePixels,
                         ::testing::Values(Case{{1, 2}, {13, 7}}, Case{{1, 2}, {0, 0}}, Case{{1, 1}, {13, 7}},
                                           Case{{1, 1}, {0, 0}}, Case{{3, 1}, {13, 7}}, Case{{3, 1}, {601, 452}}));

} // namespace
