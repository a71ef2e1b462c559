// Markers drawn at known positions: each found once, nothing else, within the stated distance.
#include "extract/FindPoints.h"
#include "images/NewDib.h"
#include "tests/support/plots/DrawnPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One row of the table at the end of the suite. The rows fill the fields by position, so a field
// put in or moved here shifts the meaning of each value after it. Rows that leave out the last
// value search with an inkTolerance of 20.
struct MarkerCase {
    const char *name;
    MarkerShape shape;
    double size;
    int bits;
    bool antialiased;
    bool touching;            // markers drawn in pairs that touch
    int jpegQuality;          // 0: not compressed
    double degrees;           // frame turned
    double tolerance;         // pixels: a quarter where a grid line touches an anti-aliased edge, more for JPEG
    double inkTolerance = 20; // JPEG pales thin coloured lines
};

// Serves both as the drawing colour and as the colour searched for, so the two cannot drift apart.
QColor Ink(int bits) { return bits == 1 ? QColor(Qt::black) : QColor(220, 30, 30); }

// Draws nine markers, their mates in touching cases and a legend sample, and returns the true
// centres in picture pixels. The legend sample is not among them, so a search that reports it
// fails the count check in the caller.
std::vector<QPointF> DrawMarkers(CDrawnPlot &plot, const MarkerCase &c)
{
    std::vector<QPointF> truth;
    // The markers climb from X 0.7, Y 12.3 to X 8.94, Y 81.9, so all nine differ in both values.
    for (int i = 0; i < 9; ++i) {
        // Fractions so that centres fall between pixels.
        const QPointF at = plot.At(0.7 + i * 1.03, 12.3 + 8.7 * i);
        truth.push_back(at);
        if (c.touching && i % 3 == 0) {
            // Markers 0, 3 and 6 get a mate, which makes 12 in all. For size 10 the mate of marker
            // 3 lies 9.5 pixels to the right, and those of 0 and 6 lie 7 right and 7 down, 9.9
            // pixels away.
            const QPointF mate = at + QPointF(c.size * (i % 2 ? 0.95 : 0.7), c.size * (i % 2 ? 0.0 : 0.7));
            truth.push_back(mate);
        }
    }
    for (const QPointF &p : truth)
        plot.DrawMarker(c.shape, c.size, p, Ink(c.bits), c.antialiased);
    // The legend's sample, outside the frame below the X axis.
    plot.DrawMarker(c.shape, c.size, plot.At(5, -8), Ink(c.bits), c.antialiased);
    return truth;
}

class MarkersTest : public ::testing::TestWithParam<MarkerCase> {};

// Pairs each found point with the nearest true centre not yet taken. A marker reported twice finds
// its centre taken the second time and has to measure against another one, so it fails the
// distance check even though the count is right.
TEST_P(MarkersTest, FindsEveryMarkerOnceAtItsCentre)
{
    const MarkerCase &c = GetParam();
    CDrawnPlot plot(640, 480, c.degrees);
    const std::vector<QPointF> truth = DrawMarkers(plot, c);
    QImage image = c.jpegQuality ? JpegRoundTrip(plot.Image(), c.jpegQuality) : plot.Image();
    const PackedDib dib = DibFromImage(image, c.bits);
    ASSERT_FALSE(dib.IsEmpty());

    FindPointsOptions options;
    // rgb() carries the alpha in its top byte; the mask leaves 0xDC1E1E for the red ink.
    options.color = Ink(c.bits).rgb() & 0xFFFFFF;
    options.tolerance = c.inkTolerance;
    const FindPointsResult found = FindPoints(dib, plot.Calibration(), options);
    ASSERT_EQ(found.status, FindPointsStatus::Ok);
    // Has to stop the test on a mismatch: with equal counts there is a free centre left for each
    // found point in the loop below.
    ASSERT_EQ(found.points.size(), truth.size());
    std::vector<bool> taken(truth.size(), false);
    for (const PixelPointF &p : found.points) {
        std::size_t best = 0;
        double nearest = 1e9;
        for (std::size_t i = 0; i < truth.size(); ++i) {
            const double d = std::hypot(p.x - truth[i].x(), p.y - truth[i].y());
            if (!taken[i] && d < nearest)
                nearest = d, best = i;
        }
        EXPECT_LE(nearest, c.tolerance) << "found (" << p.x << ", " << p.y << ")";
        taken[best] = true;
    }
}

// In the order of the X values, as OK appends them.
TEST_P(MarkersTest, GivesThePointsInXOrder)
{
    // The picture is searched as drawn, without the JPEG step and at the default tolerance, since
    // only the order matters here.
    const MarkerCase &c = GetParam();
    CDrawnPlot plot(640, 480, c.degrees);
    DrawMarkers(plot, c);
    const PackedDib dib = DibFromImage(plot.Image(), c.bits);
    FindPointsOptions options;
    options.color = Ink(c.bits).rgb() & 0xFFFFFF;
    const FindPointsResult found = FindPoints(dib, plot.Calibration(), options);
    // Solves p - o = a * u + b * v for a, the X value, by Cramer's rule, so the order is judged
    // along the plot's own axis even when the frame is turned. With u = (50, 0), v = (0, -4) and
    // an offset of (100, -40) this gives -400 / -200 = 2.
    const auto xOf = [&](const PixelPointF &p) {
        const QPointF o = plot.At(0, 0), u = plot.At(1, 0) - o, v = plot.At(0, 1) - o;
        const double dx = p.x - o.x(), dy = p.y - o.y();
        return (dx * v.y() - dy * v.x()) / (u.x() * v.y() - u.y() * v.x());
    };
    // With fewer than two points the loop would compare nothing and the test would pass without
    // proof.
    ASSERT_GT(found.points.size(), 1u);
    for (std::size_t i = 1; i < found.points.size(); ++i)
        EXPECT_LE(xOf(found.points[i - 1]), xOf(found.points[i]) + 1e-9);
}

// The last argument turns each name into part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Drawn, MarkersTest,
    ::testing::Values(MarkerCase{"DiscAntialiased24", MarkerShape::Disc, 9, 24, true, false, 0, 0, 0.25},
                      MarkerCase{"DiscSmall24", MarkerShape::Disc, 4, 24, true, false, 0, 0, 0.25},
                      MarkerCase{"Ring24", MarkerShape::Ring, 14, 24, true, false, 0, 0, 0.25},
                      MarkerCase{"SquareSharp8", MarkerShape::Square, 7, 8, false, false, 0, 0, 0.75},
                      MarkerCase{"Triangle24", MarkerShape::Triangle, 12, 24, true, false, 0, 0, 0.25},
                      MarkerCase{"Plus8", MarkerShape::Plus, 11, 8, true, false, 0, 0, 0.25},
                      MarkerCase{"DiscBlackWhite1", MarkerShape::Disc, 10, 1, true, false, 0, 0, 0.3},
                      MarkerCase{"DiscLarge24", MarkerShape::Disc, 30, 24, true, false, 0, 0, 0.25},
                      MarkerCase{"TouchingDiscs24", MarkerShape::Disc, 10, 24, true, true, 0, 0, 0.5},
                      MarkerCase{"TouchingSquares8", MarkerShape::Square, 8, 8, false, true, 0, 0, 0.75},
                      MarkerCase{"DiscTurned24", MarkerShape::Disc, 9, 24, true, false, 0, 5, 0.25},
                      MarkerCase{"DiscJpeg75", MarkerShape::Disc, 9, 24, true, false, 75, 0, 0.4, 30},
                      MarkerCase{"SquareJpeg50", MarkerShape::Square, 8, 24, true, false, 50, 0, 0.6, 30},
                      MarkerCase{"RingJpeg75Turned", MarkerShape::Ring, 14, 24, true, false, 75, 5, 0.4, 60}),
    [](const auto &test) { return std::string(test.param.name); });

// Searches the same picture twice. The second pass, with the range widened to 1 to 70, finds all
// three marks, which shows that size alone kept two of them out of the first.
TEST(Markers, SizesOutsideTheRangeAreLeftOut)
{
    CDrawnPlot plot(640, 480);
    const QColor ink(20, 20, 200);
    plot.Image().setPixel(plot.At(2, 50).toPoint(), ink.rgb()); // one pixel
    plot.DrawMarker(MarkerShape::Disc, 10, plot.At(4, 50), ink);
    plot.DrawMarker(MarkerShape::Square, 60, plot.At(7, 50), ink); // larger than the largest
    const PackedDib dib = DibFromImage(plot.Image(), 24);
    FindPointsOptions options;
    options.color = ink.rgb() & 0xFFFFFF;
    const FindPointsResult found = FindPoints(dib, plot.Calibration(), options);
    ASSERT_EQ(found.points.size(), 1u);
    EXPECT_NEAR(found.points[0].x, plot.At(4, 50).x(), 0.05);
    options.minSize = 1;
    options.maxSize = 70;
    EXPECT_EQ(FindPoints(dib, plot.Calibration(), options).points.size(), 3u);
}

// The axes bound the search only on the origin's side: a marker past both limits still counts, one
// left of the Y axis counts only with wholePicture.
TEST(Markers, WholePictureTakesTheLegendToo)
{
    CDrawnPlot plot(640, 480);
    const QColor ink(20, 140, 20);
    plot.DrawMarker(MarkerShape::Disc, 8, plot.At(3, 40), ink);
    plot.DrawMarker(MarkerShape::Disc, 8, plot.At(-0.5, 40), ink); // left of the Y axis
    plot.DrawMarker(MarkerShape::Disc, 8, plot.At(11, 105), ink);  // beyond both limits: inside
    const PackedDib dib = DibFromImage(plot.Image(), 24);
    FindPointsOptions options;
    options.color = ink.rgb() & 0xFFFFFF;
    EXPECT_EQ(FindPoints(dib, plot.Calibration(), options).points.size(), 2u);
    options.wholePicture = true;
    EXPECT_EQ(FindPoints(dib, plot.Calibration(), options).points.size(), 3u);
}

TEST(Markers, ToleranceSeparatesNearColours)
{
    CDrawnPlot plot(640, 480);
    plot.DrawMarker(MarkerShape::Disc, 8, plot.At(3, 40), QColor(200, 0, 0));
    plot.DrawMarker(MarkerShape::Disc, 8, plot.At(6, 40), QColor(180, 20, 30)); // about 18 away in L*a*b*
    const PackedDib dib = DibFromImage(plot.Image(), 24);
    FindPointsOptions options;
    // The exact colour of the first disc, (200, 0, 0). A tolerance of 10 stays below the distance
    // to the second disc, 30 goes beyond it.
    options.color = 0xC80000;
    options.tolerance = 10;
    EXPECT_EQ(FindPoints(dib, plot.Calibration(), options).points.size(), 1u);
    options.tolerance = 30;
    EXPECT_EQ(FindPoints(dib, plot.Calibration(), options).points.size(), 2u);
}

// Each picture or calibration fails for a different cause, and the status has to tell them apart.
TEST(Markers, PicturesThatCannotBeSearched)
{
    CDrawnPlot plot(64, 48);
    FindPointsOptions options;
    EXPECT_EQ(FindPoints(PackedDib(), plot.Calibration(), options).status, FindPointsStatus::NoPicture);
    const PackedDib dib = DibFromImage(plot.Image(), 24);
    AxisCalibration onOneLine = plot.Calibration();
    // Puts the Y limit on the origin's own pixel row, along the level X axis, so the two axes span
    // no area.
    onOneLine.yLimitPixel = {std::int16_t(onOneLine.originPixel.x + 20), onOneLine.originPixel.y};
    EXPECT_EQ(FindPoints(dib, onOneLine, options).status, FindPointsStatus::NoFrame);
    // The header still promises all the rows, but the last 100 bytes of the block are gone.
    PackedDib cut = PackedDib::Allocate(dib.Size() - 100);
    std::copy(dib.Data(), dib.Data() + cut.Size(), cut.Data());
    EXPECT_EQ(FindPoints(cut, plot.Calibration(), options).status, FindPointsStatus::UnreadablePicture);

    // Run-length coded rows are not read: two rows of four pixels of colour 1.
    PackedDib rle = NewPackedDib(4, 2, 8, 2);
    // Byte 16 starts the header's compression field; 1 is BI_RLE8.
    rle.Data()[16] = 1;
    // 4, 1 is a run of four pixels of index 1, 0, 0 ends the row and 0, 1 ends the bitmap. The 8
    // bytes just fill the two 4-byte rows allocated.
    const std::uint8_t stream[] = {4, 1, 0, 0, 4, 1, 0, 1};
    std::copy(std::begin(stream), std::end(stream), PackedDibBits(rle.Data()));
    EXPECT_EQ(FindPoints(rle, plot.Calibration(), options).status, FindPointsStatus::UnreadablePicture);
}

} // namespace
