#include "core/MarkerSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Shape { Disc, Ring, Square, OpenSquare, Triangle, OpenTriangle };

const char *Name(Shape s)
{
    switch (s) {
    case Shape::Disc:
        return "filled circle";
    case Shape::Ring:
        return "open circle";
    case Shape::Square:
        return "filled square";
    case Shape::OpenSquare:
        return "open square";
    case Shape::Triangle:
        return "filled triangle";
    case Shape::OpenTriangle:
        return "open triangle";
    }
    return "";
}

// Inside an equilateral triangle pointing up whose centroid is the origin (y down), with the
// distance r from the centroid to each side.
bool InTriangle(double x, double y, double r)
{
    // The three sides' outward normals: down, and up-left and up-right at 30 degrees.
    const double n[3][2] = {{0, 1}, {-std::sqrt(3.0) / 2, -0.5}, {std::sqrt(3.0) / 2, -0.5}};
    for (const auto &k : n)
        if (x * k[0] + y * k[1] > r)
            return false;
    return true;
}

// Whether the point (x, y) relative to the marker's centre is ink; size is the marker's width.
bool InShape(Shape s, double size, double x, double y)
{
    const double half = size / 2, stroke = std::max(1.0, size / 8);
    switch (s) {
    case Shape::Disc:
        return std::hypot(x, y) <= half;
    case Shape::Ring: {
        const double d = std::hypot(x, y);
        return d <= half && d >= half - stroke;
    }
    case Shape::Square:
        return std::abs(x) <= half && std::abs(y) <= half;
    case Shape::OpenSquare:
        return std::abs(x) <= half && std::abs(y) <= half &&
               (std::abs(x) >= half - stroke || std::abs(y) >= half - stroke);
    case Shape::Triangle:
        return InTriangle(x, y, size / (2 * std::sqrt(3.0)));
    case Shape::OpenTriangle: {
        const double r = size / (2 * std::sqrt(3.0));
        return InTriangle(x, y, r) && !InTriangle(x, y, r - stroke);
    }
    }
    return false;
}

// A picture in memory that draws by coverage: each pixel takes the ink in the share of its
// square the shape covers (16 x 16 samples), or all or nothing by its centre when not smoothed.
class Canvas {
public:
    Canvas(int width, int height, std::uint32_t background)
    {
        m_pixels.area = {0, 0, width, height};
        m_pixels.rgb.assign(std::size_t(width) * std::size_t(height), background);
    }

    void Noise(int mean, double deviation, unsigned seed)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> normal(mean, deviation);
        for (std::uint32_t &p : m_pixels.rgb) {
            const int v = std::clamp(int(std::lround(normal(random))), 0, 255);
            p = 0xFF000000u | std::uint32_t(v * 0x010101);
        }
    }

    void Draw(const std::function<bool(double, double)> &ink, std::uint32_t colour, bool smooth)
    {
        const PixelRect &a = m_pixels.area;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                double cover = ink(x, y) ? 1.0 : 0.0;
                if (smooth) {
                    // Pixels whose corners, edge middles and centre agree are taken as whole;
                    // the others are sampled 64 x 64.
                    int inside = 0;
                    for (double dy : {-0.5, 0.0, 0.5})
                        for (double dx : {-0.5, 0.0, 0.5})
                            inside += ink(x + dx, y + dy) ? 1 : 0;
                    if (inside != 0 && inside != 9) {
                        constexpr int n = 64;
                        int hits = 0;
                        for (int j = 0; j < n; ++j)
                            for (int i = 0; i < n; ++i)
                                hits += ink(x - 0.5 + (i + 0.5) / n, y - 0.5 + (j + 0.5) / n) ? 1 : 0;
                        cover = double(hits) / (n * n);
                    } else {
                        cover = inside == 9 ? 1.0 : 0.0;
                    }
                }
                if (cover > 0)
                    Blend(x, y, colour, cover);
            }
    }

    void Marker(Shape s, double size, double cx, double cy, std::uint32_t colour, bool smooth)
    {
        Draw([&](double x, double y) { return InShape(s, size, x - cx, y - cy); }, colour, smooth);
    }

    // A line of the given width from (x0, y0) to (x1, y1).
    void Line(double x0, double y0, double x1, double y1, double width, std::uint32_t colour)
    {
        Draw(
            [&](double x, double y) {
                const double dx = x1 - x0, dy = y1 - y0;
                const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2;
            },
            colour, true);
    }

    // A polyline's corner at (cx, cy): lines leave it at two angles (degrees) to the canvas edge.
    void Corner(double cx, double cy, double first, double second, double width, std::uint32_t colour)
    {
        for (double degrees : {first, second}) {
            const double a = degrees * kPi / 180;
            Line(cx, cy, cx + 200 * std::cos(a), cy - 200 * std::sin(a), width, colour);
        }
    }

    const PicturePixels &Pixels() const { return m_pixels; }

private:
    void Blend(int x, int y, std::uint32_t colour, double cover)
    {
        std::uint32_t &p = m_pixels.rgb[std::size_t(y) * std::size_t(m_pixels.area.width) + std::size_t(x)];
        std::uint32_t out = 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            const double under = (p >> shift) & 0xFF, over = (colour >> shift) & 0xFF;
            out |= std::uint32_t(std::lround(under + (over - under) * cover)) << shift;
        }
        p = out;
    }

    PicturePixels m_pixels;
};

constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kDark = 0xFF182030u, kLight = 0xFFF0E8C0u;
constexpr std::uint32_t kRed = 0xFFD01010u;

enum class Ground { White, GreyNoise, Dark };

Canvas Background(Ground ground, unsigned seed)
{
    Canvas c(90, 80, ground == Ground::Dark ? kDark : kWhite);
    if (ground == Ground::GreyNoise)
        c.Noise(200, 8, seed);
    return c;
}

const char *Name(Ground g) { return g == Ground::White ? "white" : g == Ground::GreyNoise ? "grey noise" : "dark"; }

// Every shape at sizes 3 to 20, smoothed and not, on white, on grey noise (deviation 8 of 255)
// and light on dark: the snap finds the drawn centre. Smoothed markers lie at arbitrary
// fractions; sharp ones on centres their pixels are symmetric about (a sharp triangle is not: a
// pixel row is its grain).
TEST(MarkerSnap, FindsTheCentreOfEveryShapeAndSize)
{
    const Shape shapes[] = {Shape::Disc,       Shape::Ring,     Shape::Square,
                            Shape::OpenSquare, Shape::Triangle, Shape::OpenTriangle};
    unsigned seed = 1;
    for (Ground ground : {Ground::White, Ground::GreyNoise, Ground::Dark})
        for (Shape shape : shapes)
            for (double size : {3.0, 4.5, 6.0, 9.0, 13.0, 20.0})
                for (bool smooth : {true, false}) {
                    ++seed;
                    const double cx = smooth ? 40.37 + 0.11 * (seed % 5) : 40.0 + 0.5 * (seed % 2);
                    const double cy = smooth ? 38.81 - 0.13 * (seed % 7) : 38.0 + 0.5 * (seed % 2);
                    // Sharp triangles are off by their pixel rows; noise moves the edges' weights.
                    const bool sharpTriangle = !smooth && (shape == Shape::Triangle || shape == Shape::OpenTriangle);
                    double tolerance = smooth ? 0.05 : sharpTriangle ? 0.35 : 0.01;
                    if (ground == Ground::GreyNoise)
                        tolerance = std::max(tolerance, 0.12);
                    Canvas c = Background(ground, seed);
                    c.Marker(shape, size, cx, cy, ground == Ground::Dark ? kLight : kBlack, smooth);
                    SCOPED_TRACE(testing::Message() << Name(shape) << " " << size << (smooth ? " smoothed" : " sharp")
                                                    << " on " << Name(ground) << " at " << cx << "," << cy);
                    // A click on the marker's edge, and one 2 pixels below it.
                    const bool triangle = shape == Shape::Triangle || shape == Shape::OpenTriangle;
                    const double bottom = triangle ? size / (2 * std::sqrt(3.0)) : size / 2;
                    for (PixelPointF click : {PixelPointF{cx, cy + bottom - 0.6}, PixelPointF{cx, cy + bottom + 2}}) {
                        const auto centre = SnapToMarker(c.Pixels(), click, 3.0);
                        ASSERT_TRUE(centre.has_value()) << "click " << click.x << "," << click.y;
                        EXPECT_NEAR(centre->x, cx, tolerance);
                        EXPECT_NEAR(centre->y, cy, tolerance);
                    }
                }
}

// Markers where a polyline turns, the line in the marker's colour: the line is not part of it.
// Open markers are clicked in the middle too, where only the line is.
TEST(MarkerSnap, ALineThroughTheMarkerIsNotPartOfIt)
{
    const struct {
        Shape shape;
        double size;
        double lineWidth;
        double first, second; // the directions the line leaves in, degrees
    } cases[] = {
        {Shape::Disc, 8, 1, 20, 170},      {Shape::Disc, 12, 1.5, 0, 135},        {Shape::Ring, 10, 1, 30, 200},
        {Shape::Ring, 16, 1.5, 80, 290},   {Shape::Square, 7, 1, 45, 160},        {Shape::OpenSquare, 12, 1, 10, 250},
        {Shape::Triangle, 12, 1, 15, 175}, {Shape::OpenTriangle, 16, 1, 20, 150}, {Shape::Disc, 14, 2.5, 5, 185},
    };
    for (const auto &k : cases) {
        for (Ground ground : {Ground::White, Ground::GreyNoise}) {
            Canvas c = Background(ground, 7);
            const double cx = 44.29, cy = 39.63;
            c.Corner(cx, cy, k.first, k.second, k.lineWidth, kRed);
            c.Marker(k.shape, k.size, cx, cy, kRed, true);
            SCOPED_TRACE(testing::Message() << Name(k.shape) << " " << k.size << " on a line " << k.lineWidth
                                            << " wide, " << Name(ground));
            for (PixelPointF click : {PixelPointF{cx - k.size / 2 + 0.5, cy}, PixelPointF{cx + 0.3, cy - 0.4}}) {
                const auto centre = SnapToMarker(c.Pixels(), click, 3.0);
                ASSERT_TRUE(centre.has_value()) << "click " << click.x << "," << click.y;
                EXPECT_NEAR(centre->x, cx, 0.1);
                EXPECT_NEAR(centre->y, cy, 0.1);
            }
        }
    }
}

// A second marker on the same line, closer than the window's half: each click gets its own.
TEST(MarkerSnap, NeighbouringMarkersOnALineKeepTheirOwnCentres)
{
    Canvas c(90, 80, kWhite);
    c.Line(0, 60, 30.4, 40.2, 1, kBlack);
    c.Line(30.4, 40.2, 48.7, 31.9, 1, kBlack);
    c.Line(48.7, 31.9, 90, 45, 1, kBlack);
    c.Marker(Shape::Disc, 9, 30.4, 40.2, kBlack, true);
    c.Marker(Shape::Disc, 9, 48.7, 31.9, kBlack, true);
    for (auto [x, y] : {std::pair{30.4, 40.2}, std::pair{48.7, 31.9}}) {
        const auto centre = SnapToMarker(c.Pixels(), {x + 1.2, y - 0.7}, 3.0);
        ASSERT_TRUE(centre.has_value()) << x;
        EXPECT_NEAR(centre->x, x, 0.1);
        EXPECT_NEAR(centre->y, y, 0.1);
    }
}

// Five-by-seven letters a pixel apart, as a label's text.
void Text(Canvas &c, int left, int top, const std::string &rows7x5s)
{
    // Each letter is 7 rows of 5 characters, '#' for ink, letters separated by '|'.
    int x0 = left;
    std::size_t at = 0;
    while (at <= rows7x5s.size()) {
        const std::size_t end = std::min(rows7x5s.find('|', at), rows7x5s.size());
        const std::string letter = rows7x5s.substr(at, end - at);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (letter[std::size_t(row * 5 + col)] == '#')
                    c.Draw(
                        [&](double x, double y) { return std::lround(x) == x0 + col && std::lround(y) == top + row; },
                        kBlack, false);
        x0 += 6;
        at = end + 1;
    }
}

TEST(MarkerSnap, NoCentreOffMarkers)
{
    Canvas c(120, 100, kWhite);
    // The axes with ticks, a line, a word, a blob larger than the window and a marker.
    c.Line(10, 90, 110, 90, 1, kBlack);
    c.Line(10, 10, 10, 90, 1, kBlack);
    for (int x = 20; x <= 110; x += 10)
        c.Line(x, 86, x, 90, 1, kBlack);
    c.Line(20, 20, 70, 45, 1, kBlack);
    const std::string e = "#####"
                          "#    "
                          "#    "
                          "#### "
                          "#    "
                          "#    "
                          "#####";
    const std::string o = "     "
                          "     "
                          " ### "
                          "#   #"
                          "#   #"
                          "#   #"
                          " ### ";
    const std::string one = "  #  "
                            " ##  "
                            "  #  "
                            "  #  "
                            "  #  "
                            "  #  "
                            " ### ";
    Text(c, 60, 60, e + "|" + o + "|" + one);
    c.Marker(Shape::Disc, 50, 95, 30, kBlack, true);
    c.Marker(Shape::Disc, 8, 40.3, 70.6, kBlack, true);
    const struct {
        const char *what;
        PixelPointF click;
    } cases[] = {
        {"the background", {30, 70}},
        {"the line alone", {45, 32.5}},
        {"beside the line", {45, 34.5}},
        {"the X axis", {50, 90}},
        {"a tick", {40, 87}},
        {"the axes' corner", {10, 90}},
        {"the Y axis", {10, 50}},
        {"a letter", {62, 63}},
        {"a round letter", {68, 64}},
        {"a blob larger than the window", {95, 30}},
        {"the blob's edge", {95, 54.5}},
        {"4 pixels from a marker", {40.3, 78.6}},
    };
    for (const auto &k : cases)
        EXPECT_FALSE(SnapToMarker(c.Pixels(), k.click, 3.0).has_value()) << k.what;
    const auto marker = SnapToMarker(c.Pixels(), {40.3, 77.1}, 3.0);
    ASSERT_TRUE(marker.has_value()) << "2.5 pixels from the marker";
    EXPECT_NEAR(marker->x, 40.3, 0.04);
    EXPECT_NEAR(marker->y, 70.6, 0.04);
}

// The picture's edges bound the window; nothing outside the pixels given is read.
TEST(MarkerSnap, WindowsStayInsideThePicture)
{
    const struct {
        PixelPoint click;
        PixelRect window;
    } cases[] = {
        {{50, 50}, {6, 6, 89, 89}}, {{3, 4}, {0, 0, 48, 49}}, {{98, 99}, {54, 55, 46, 45}},
        {{-60, 50}, {0, 6, 0, 89}}, {{10, 10}, {0, 0, 5, 5}},
    };
    for (const auto &k : cases) {
        const int width = k.click.x == 10 ? 5 : 100;
        const PixelRect w = MarkerSearchArea(k.click, width, width);
        EXPECT_EQ(w.left, k.window.left) << k.click.x;
        EXPECT_EQ(w.top, k.window.top) << k.click.x;
        EXPECT_EQ(w.width, k.window.width) << k.click.x;
        EXPECT_EQ(w.height, k.window.height) << k.click.x;
    }
    // A marker cut by the picture's edge reaches the window's edge: no centre, and no read past it.
    Canvas c(30, 30, kWhite);
    c.Marker(Shape::Disc, 8, 1.5, 15, kBlack, true);
    EXPECT_FALSE(SnapToMarker(c.Pixels(), {1.5, 15}, 3.0).has_value());
    PicturePixels part;
    part.area = {10, 10, 12, 12};
    part.rgb.assign(144, kWhite);
    EXPECT_FALSE(SnapToMarker(part, {-1e300, 5}, 3.0).has_value());
    EXPECT_FALSE(SnapToMarker(part, {std::nan(""), 5}, 3.0).has_value());
    EXPECT_FALSE(SnapToMarker(part, {15, 15}, 3.0).has_value());
}

TEST(MarkerSnap, BlobMomentsGiveTheWeightedCentreAndTheElongation)
{
    BlobMoments m;
    m.Add(10, 20, 1);
    m.Add(12, 20, 3);
    EXPECT_EQ(m.Centroid(), (PixelPointF{11.5, 20}));
    BlobMoments disc, line;
    for (int y = -5; y <= 5; ++y)
        for (int x = -5; x <= 5; ++x)
            if (x * x + y * y <= 25)
                disc.Add(x, y, 1);
    for (int x = 0; x < 20; ++x)
        line.Add(x, 3, 1);
    EXPECT_NEAR(disc.Elongation(), 1.0, 1e-9);
    EXPECT_GT(line.Elongation(), 10.0);
}

} // namespace
