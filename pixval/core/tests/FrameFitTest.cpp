/*
 * Checks the fitting of a map between picture pixels and axis values against answers worked out
 * separately. Known maps are turned into reference points, with or without noise, and the fitted
 * frame is compared with the known map over a grid in both directions. Noise moves the best map
 * away from the known one, so there two solvers in long double supply the answer instead. The
 * remaining tests give hand-made or random sets and expect either a frame or a reason for refusal,
 * and check which frame takes over after a refusal. Random generators are local and seeded, so no
 * test depends on another.
 */
#include "core/FrameFit.h"
#include "core/ReferenceFrame.h"
#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

using LMatrix = std::array<long double, 9>;

// A known map from axis units to the picture, in long double.
struct Truth {
    // Row by row: h[0..2] over the divisor gives pixel x, h[3..5] over it gives pixel y, and
    // h[6..8] is the divisor. Scaling all nine leaves the map unchanged, so the constants below
    // settle the scale with h[8] = 1.
    LMatrix h;
    // Nonzero makes the axis enter the map as a base-10 logarithm; its coefficients then count per
    // decade instead of per unit.
    std::int16_t xLog = 0;
    std::int16_t yLog = 0;

    // With kKeystone, the value (10, 100) has the divisor 0.0004 * 100 + 1 = 1.04, so it lands at
    // x = 730 / 1.04 = 701.9 and y = 65 / 1.04 = 62.5. Values on a logarithmic axis must be above
    // zero.
    std::pair<long double, long double> Pixel(double x, double y) const
    {
        const long double u = xLog ? std::log10(static_cast<long double>(x)) : x;
        const long double v = yLog ? std::log10(static_cast<long double>(y)) : y;
        const long double w = h[6] * u + h[7] * v + h[8];
        return {(h[0] * u + h[1] * v + h[2]) / w, (h[3] * u + h[4] * v + h[5]) / w};
    }

    // The offsets move the pixel and leave the values exact, as when a user types the right number
    // but clicks a little off.
    ReferencePoint Point(double x, double y, double dx = 0, double dy = 0) const
    {
        const auto [px, py] = Pixel(x, y);
        return {PixelPointF{static_cast<double>(px) + dx, static_cast<double>(py) + dy}, x, y};
    }
};

// X 0..10 over 100..700, Y 0..100 over 500..60, sheared a little.
const Truth kAffine{{60.0L, 0.4L, 100.0L, 3.0L, -4.4L, 500.0L, 0.0L, 0.0L, 1.0L}};
// The same plot photographed from below: the top edge shorter than the bottom.
const Truth kKeystone{{60.0L, 0.3L, 100.0L, 0.5L, -4.4L, 500.0L, 0.0L, 0.0004L, 1.0L}};
// Log-log, four decades across, two up, with a tilt of the camera.
const Truth kLogKeystone{{150.0L, 4.0L, 80.0L, -3.0L, -200.0L, 480.0L, 0.00012L, 0.0005L, 1.0L}, 1, 1};

// The frame's corners and ticks on all four sides.
std::vector<ReferencePoint> FramePoints(const Truth &t, double x0, double x1, double y0, double y1, int ticks,
                                        double noise = 0, unsigned seed = 1)
{
    // A fixed seed repeats the same noise in every run, so a failure under one seed can be
    // reproduced. With noise 0 the range is empty and each offset is 0.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-noise, noise);
    // Spaces the ticks evenly as the map sees them: by equal ratios on a logarithmic axis, by
    // equal differences on a linear one. From 1 to 1e4 in 5 ticks, each step multiplies by 10^0.8.
    auto logAlong = [&](double a, double b, int i, bool log) {
        return log ? a * std::pow(b / a, double(i) / ticks) : a + (b - a) * i / ticks;
    };
    std::vector<ReferencePoint> points;
    for (int i = 0; i <= ticks; ++i) {
        const double x = logAlong(x0, x1, i, t.xLog), y = logAlong(y0, y1, i, t.yLog);
        points.push_back(t.Point(x, y0, jitter(random), jitter(random)));
        points.push_back(t.Point(x, y1, jitter(random), jitter(random)));
        // The first and last steps already placed the corners through the bottom and top sides, so
        // the left and right sides skip them; a repeated corner would weigh double in a
        // least-squares fit. Five ticks give 12 + 8 = 20 points.
        if (i > 0 && i < ticks) {
            points.push_back(t.Point(x0, y, jitter(random), jitter(random)));
            points.push_back(t.Point(x1, y, jitter(random), jitter(random)));
        }
    }
    return points;
}

// Compares the frame with the known map on a 9 x 9 grid over the axis ranges, so a map that merely
// passes near the reference points is still caught. Pixel errors and value errors share one
// result.
double LargestError(const ReferenceFrame &frame, const Truth &t, double x0, double x1, double y0, double y1)
{
    double worst = 0;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double x = t.xLog ? x0 * std::pow(x1 / x0, i / 8.0) : x0 + (x1 - x0) * i / 8;
            const double y = t.yLog ? y0 * std::pow(y1 / y0, j / 8.0) : y0 + (y1 - y0) * j / 8;
            const auto p = frame.ValueToPixelF(x, y);
            // A value the frame cannot place counts as an infinite error, which fails whatever
            // limit the caller sets.
            if (!p)
                return INFINITY;
            const auto [px, py] = t.Pixel(x, y);
            worst = std::max(worst, static_cast<double>(std::hypot(p->x - px, p->y - py)));
            // And back: the frame's two directions are one map.
            const GraphValue v = frame.PixelToValue(*p);
            // The way back is measured as a fraction of the axis, or in decades when logarithmic,
            // which makes axes of different ranges comparable. The factor 1e3 below counts a
            // thousandth of an axis as one pixel, so a limit of 1e-9 holds the values to 1e-12 of
            // the axis.
            const double ux = t.xLog ? std::log10(v.x / x) : (v.x - x) / (x1 - x0);
            const double uy = t.yLog ? std::log10(v.y / y) : (v.y - y) / (y1 - y0);
            worst = std::max(worst, std::max(std::fabs(ux), std::fabs(uy)) * 1e3);
        }
    return worst;
}

struct ExactCase {
    const char *name;
    FrameKind kind;
    const Truth *truth;
    double x0, x1, y0, y1;
};

// The second row fits the more general map to points without perspective: its two extra terms have
// to come out as practically zero and must not disturb the rest.
const ExactCase kExact[] = {
    {"affine", FrameKind::Affine, &kAffine, 0, 10, 0, 100},
    {"affine set, perspective fit", FrameKind::Perspective, &kAffine, 0, 10, 0, 100},
    {"keystone", FrameKind::Perspective, &kKeystone, 0, 10, 0, 100},
    {"log-log keystone", FrameKind::Perspective, &kLogKeystone, 1, 1e4, 1, 100},
};

TEST(FrameFit, ExactSetsAreRecoveredToANanopixel)
{
    for (const ExactCase &c : kExact) {
        SCOPED_TRACE(c.name);
        const std::vector<ReferencePoint> points = FramePoints(*c.truth, c.x0, c.x1, c.y0, c.y1, 5);
        // The points hold no noise, so both kinds can reach them exactly and the limits below
        // leave room for rounding alone.
        const FitResult fit = FitReferenceFrame(c.kind, points, c.truth->xLog, c.truth->yLog, PictureSize{1000, 800});
        ASSERT_TRUE(fit.frame.has_value()) << FitRefusalText(fit.refusal);
        EXPECT_EQ(fit.frame->Kind(), c.kind);
        EXPECT_LT(SummarizeResiduals(*fit.frame, points).largest, 1e-9);
        // Away from the reference points too.
        EXPECT_LT(LargestError(*fit.frame, *c.truth, c.x0, c.x1, c.y0, c.y1), 1e-9);
    }
}

TEST(FrameFit, AnAffineFitOfAKeystoneShowsTheMisfit)
{
    const std::vector<ReferencePoint> points = FramePoints(kKeystone, 0, 10, 0, 100, 5);
    const FitResult affine = FitReferenceFrame(FrameKind::Affine, points, 0, 0, PictureSize{1000, 800});
    ASSERT_TRUE(affine.frame.has_value());
    // No affine map narrows the plot towards the top: kKeystone's bottom edge is 600 pixels wide
    // and its top edge 600 / 1.04 = 577. The residuals have to make that visible.
    EXPECT_GT(SummarizeResiduals(*affine.frame, points).largest, 1.5);
}

// The least-squares affine map from axis units to pixels, by the normal equations in long double.
std::array<long double, 6> NormalEquationsAffine(const std::vector<ReferencePoint> &points)
{
    // Pixel x and pixel y are fitted separately but share the same unknown weights, so one matrix
    // serves two right-hand sides. Values are taken as they are, so this holds for linear axes.
    long double a[3][3] = {}, bx[3] = {}, by[3] = {};
    for (const ReferencePoint &p : points) {
        const long double q[3] = {p.x, p.y, 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                a[i][j] += q[i] * q[j];
            bx[i] += q[i] * p.pixel.x;
            by[i] += q[i] * p.pixel.y;
        }
    }
    auto det3 = [](long double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    // Zero when the values all lie on one line, where the division below has no result; callers
    // pass points from all four sides of a frame.
    const long double d = det3(a);
    std::array<long double, 6> out{};
    // Cramer's rule: unknown k is the determinant with column k replaced by the right-hand side,
    // over the plain one. The results go out in the order of the first six entries of Truth::h.
    for (int k = 0; k < 3; ++k) {
        long double mx[3][3], my[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                mx[i][j] = j == k ? bx[i] : a[i][j];
                my[i][j] = j == k ? by[i] : a[i][j];
            }
        out[std::size_t(k)] = det3(mx) / d;
        out[std::size_t(k + 3)] = det3(my) / d;
    }
    return out;
}

TEST(FrameFit, NoisyAffineSetsMatchTheNormalEquations)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<ReferencePoint> points = FramePoints(kAffine, 0, 10, 0, 100, 4, 0.5, seed);
        // Noise of up to half a pixel shifts the best map, so the fit is held to the least-squares
        // answer and not to kAffine.
        const auto ref = NormalEquationsAffine(points);
        const FitResult fit = FitReferenceFrame(FrameKind::Affine, points, 0, 0, PictureSize{1000, 800});
        ASSERT_TRUE(fit.frame.has_value());
        // Some of these values lie outside the frame, such as -2 and 12.5 on an axis of 0 to 10,
        // where a small difference in slope grows.
        for (double x : {-2.0, 0.0, 3.3, 10.0, 12.5})
            for (double y : {-10.0, 0.0, 47.0, 100.0}) {
                const auto p = fit.frame->ValueToPixelF(x, y);
                ASSERT_TRUE(p.has_value());
                EXPECT_NEAR(p->x, static_cast<double>(ref[0] * x + ref[1] * y + ref[2]), 1e-8);
                EXPECT_NEAR(p->y, static_cast<double>(ref[3] * x + ref[4] * y + ref[5]), 1e-8);
            }
    }
}

// The projective map with the least squared distances in pixels, by Levenberg-Marquardt with
// numerical derivatives and the normal equations in long double, from the truth.
LMatrix ReferenceProjective(const std::vector<ReferencePoint> &points, const LMatrix &start)
{
    // Sum of squared pixel distances, the quantity to be minimised. The division by w makes it
    // nonlinear in h, which is why one linear solve is not enough.
    auto cost = [&](const LMatrix &h) {
        long double sum = 0;
        for (const ReferencePoint &p : points) {
            const long double w = h[6] * p.x + h[7] * p.y + h[8];
            const long double ex = (h[0] * p.x + h[1] * p.y + h[2]) / w - p.pixel.x;
            const long double ey = (h[3] * p.x + h[4] * p.y + h[5]) / w - p.pixel.y;
            sum += ex * ex + ey * ey;
        }
        return sum;
    };
    LMatrix h = start;
    // Small damping at first, so that the early steps are nearly full Gauss-Newton steps; the
    // truth is already close to the minimum.
    long double lambda = 1e-6L;
    for (int iteration = 0; iteration < 200; ++iteration) {
        long double g[8] = {}, hess[8][8] = {};
        const long double c0 = cost(h);
        long double grad[8];
        // Eight unknowns and not nine: h[8] keeps its starting value, since a free overall scale
        // would make the equations singular.
        for (int k = 0; k < 8; ++k) {
            // The step follows the size of large entries such as the offset 500, but never falls
            // below 1e-7, so that an entry of 0 still gets a usable difference.
            const long double step = 1e-7L * std::max(1.0L, std::fabs(h[std::size_t(k)]));
            LMatrix a = h, b = h;
            a[std::size_t(k)] += step;
            b[std::size_t(k)] -= step;
            grad[k] = (cost(a) - cost(b)) / (2 * step);
            g[k] = grad[k];
        }
        // Gauss-Newton Hessian from the residuals' numerical Jacobian.
        for (const ReferencePoint &p : points)
            for (int axis = 0; axis < 2; ++axis) {
                long double row[8];
                for (int k = 0; k < 8; ++k) {
                    const long double step = 1e-7L * std::max(1.0L, std::fabs(h[std::size_t(k)]));
                    // The measured pixel is left out because it is constant and would cancel in
                    // the difference below.
                    auto residual = [&](const LMatrix &m) {
                        const long double w = m[6] * p.x + m[7] * p.y + m[8];
                        return axis == 0 ? (m[0] * p.x + m[1] * p.y + m[2]) / w : (m[3] * p.x + m[4] * p.y + m[5]) / w;
                    };
                    LMatrix a = h, b = h;
                    a[std::size_t(k)] += step;
                    b[std::size_t(k)] -= step;
                    row[k] = (residual(a) - residual(b)) / (2 * step);
                }
                for (int i = 0; i < 8; ++i)
                    for (int j = 0; j < 8; ++j)
                        hess[i][j] += 2 * row[i] * row[j];
            }
        for (int i = 0; i < 8; ++i)
            hess[i][i] *= 1 + lambda;
        // Gaussian elimination with partial pivoting.
        long double m[8][9];
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 8; ++j)
                m[i][j] = hess[i][j];
            // The negated gradient makes the solved step point downhill.
            m[i][8] = -g[i];
        }
        for (int col = 0; col < 8; ++col) {
            int pivot = col;
            for (int r = col + 1; r < 8; ++r)
                if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                    pivot = r;
            std::swap(m[col], m[pivot]);
            // Rows above the pivot are cleared too. The matrix ends up diagonal, and each unknown
            // is one division with no back substitution.
            for (int r = 0; r < 8; ++r)
                if (r != col) {
                    const long double f = m[r][col] / m[col][col];
                    for (int j = col; j < 9; ++j)
                        m[r][j] -= f * m[col][j];
                }
        }
        LMatrix trial = h;
        for (int k = 0; k < 8; ++k)
            trial[std::size_t(k)] += m[k][8] / m[k][k];
        // A step is kept only if it lowers the cost, so h never gets worse. After a failure h
        // stays and the next round tries a shorter step with ten times the damping; at the minimum
        // the remaining rounds change nothing.
        if (cost(trial) < c0) {
            h = trial;
            lambda /= 10;
        } else {
            lambda *= 10;
        }
    }
    return h;
}

TEST(FrameFit, NoisyProjectiveSetsMatchAnIndependentLeastSquaresSolution)
{
    for (unsigned seed : {4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const std::vector<ReferencePoint> points = FramePoints(kKeystone, 0, 10, 0, 100, 4, 0.5, seed);
        const LMatrix ref = ReferenceProjective(points, kKeystone.h);
        const Truth refTruth{ref};
        const FitResult fit = FitReferenceFrame(FrameKind::Perspective, points, 0, 0, PictureSize{1000, 800});
        ASSERT_TRUE(fit.frame.has_value()) << FitRefusalText(fit.refusal);
        long double refSquares = 0, ourSquares = 0;
        for (const ReferencePoint &p : points) {
            const auto [rx, ry] = refTruth.Pixel(p.x, p.y);
            refSquares += (rx - p.pixel.x) * (rx - p.pixel.x) + (ry - p.pixel.y) * (ry - p.pixel.y);
            const double r = fit.frame->Residual(p);
            ourSquares += static_cast<long double>(r) * r;
        }
        // One-sided on purpose: the fit may beat the reference but may not be worse beyond
        // rounding. The next check then asks that the two maps themselves agree.
        EXPECT_LE(static_cast<double>(ourSquares), static_cast<double>(refSquares) * (1 + 1e-9));
        EXPECT_LT(LargestError(*fit.frame, refTruth, 0, 10, 0, 100), 1e-6);
    }
}

// Takes the pixel first and the values second, the reverse of Truth::Point.
ReferencePoint At(double px, double py, double x, double y) { return {PixelPointF{px, py}, x, y}; }

// Random sets, degenerate ones among them (points on a line, repeated values): each is refused
// or gives a frame whose two directions are one map over the picture.
TEST(FrameFit, ARandomSetIsRefusedOrGivesAFrameThatConvertsBothWays)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(3, 8), px(0, 639), py(0, 479), value(-3, 3);
    int fitted = 0;
    for (int set = 0; set < 3000; ++set) {
        std::vector<ReferencePoint> points;
        const int n = count(random);
        // Every fifth set, 600 of the 3000, has its pixels exactly on y = x / 2, and no fit of
        // either kind may accept it.
        const bool onALine = set % 5 == 0;
        for (int i = 0; i < n; ++i) {
            const double x = px(random);
            points.push_back(At(x, onALine ? 0.5 * x : py(random), value(random), value(random)));
        }
        for (FrameKind kind : {FrameKind::Affine, FrameKind::Perspective}) {
            const FitResult fit = FitReferenceFrame(kind, points, 0, 0, PictureSize{640, 480});
            // The frame and the reason exclude each other: a frame comes with None, and a missing
            // frame with some other reason.
            EXPECT_EQ(fit.frame.has_value(), fit.refusal == FitRefusal::None);
            if (!fit.frame)
                continue;
            ++fitted;
            EXPECT_FALSE(onALine) << "set " << set;
            for (const ReferencePoint &p : points) {
                // Goes from pixel to value and back, not to the typed values: these are random, so
                // the fit need not pass near them, but its two directions must still agree.
                const GraphValue v = fit.frame->PixelToValue(p.pixel);
                const auto back = fit.frame->ValueToPixelF(v.x, v.y);
                ASSERT_TRUE(back.has_value()) << "set " << set;
                EXPECT_NEAR(back->x, p.pixel.x, 1e-6) << "set " << set;
                EXPECT_NEAR(back->y, p.pixel.y, 1e-6) << "set " << set;
                EXPECT_TRUE(std::isfinite(fit.frame->Residual(p))) << "set " << set;
            }
        }
    }
    // Without this the test would pass if every set were refused, as the loop skips those.
    EXPECT_GT(fitted, 1000) << "the sets are not all refused";
}

struct RefusalCase {
    const char *name;
    FrameKind kind;
    std::vector<ReferencePoint> points;
    std::int16_t xLog;
    FitRefusal refusal;
};

// Units from pixels by a projective map whose horizon is the picture's column x = 50.
ReferencePoint BeyondHorizon(double px, double py)
{
    // Falls to 0 at px = 50. At px = 60 it is 0.1, so the pixel (60, 10) gets the values (600,
    // 100). The points used lie right of that column, and the column itself lies within the 400
    // pixels of the picture.
    const double w = 0.01 * px - 0.5;
    return At(px, py, px / w, py / w);
}

TEST(FrameFit, DegenerateSetsAreRefusedWithTheReason)
{
    // Each set breaks one condition and meets the others. In "values all but one on one line" the
    // pixel (200, 10) leaves four pixels of which no three are in line, while four values share y
    // = 0, so the refusal must come from the values.
    const RefusalCase cases[] = {
        {"two points", FrameKind::Affine, {At(0, 0, 0, 0), At(10, 0, 1, 0)}, 0, FitRefusal::TooFewPoints},
        {"all on one line",
         FrameKind::Affine,
         {At(0, 0, 0, 0), At(10, 10, 1, 0), At(20, 20, 0, 1), At(35, 35, 2, 3)},
         0,
         FitRefusal::AllOnOneLine},
        {"within a pixel of one line",
         FrameKind::Affine,
         {At(0, 0, 0, 0), At(100, 0.8, 1, 0), At(200, -0.2, 0, 1), At(300, 0.5, 2, 3)},
         0,
         FitRefusal::AllOnOneLine},
        {"values on one line",
         FrameKind::Affine,
         {At(0, 0, 0, 5), At(100, 0, 1, 5), At(0, 100, 2, 5), At(100, 100, 3, 5)},
         0,
         FitRefusal::ValuesOnOneLine},
        {"no logarithm",
         FrameKind::Affine,
         {At(0, 0, 1, 0), At(100, 0, 10, 0), At(0, 100, 0, 1)},
         1,
         FitRefusal::NoLogarithm},
        {"three points for a perspective fit",
         FrameKind::Perspective,
         {At(0, 0, 0, 0), At(100, 0, 1, 0), At(0, 100, 0, 1)},
         0,
         FitRefusal::TooFewForPerspective},
        {"all but one on one line",
         FrameKind::Perspective,
         {At(0, 0, 0, 0), At(100, 0, 1, 0), At(200, 0, 2, 0), At(300, 0, 3, 0), At(0, 100, 0, 1)},
         0,
         FitRefusal::ThreeOnALine},
        {"values all but one on one line",
         FrameKind::Perspective,
         {At(0, 0, 0, 0), At(100, 0, 1, 0), At(200, 10, 2, 0), At(300, 0, 3, 0), At(0, 100, 0, 1)},
         0,
         FitRefusal::ThreeOnALine},
        {"horizon across the picture",
         FrameKind::Perspective,
         {BeyondHorizon(60, 10), BeyondHorizon(95, 12), BeyondHorizon(62, 90), BeyondHorizon(97, 88),
          BeyondHorizon(80, 50)},
         0,
         FitRefusal::HorizonCrossesPicture},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FitResult fit = FitReferenceFrame(c.kind, c.points, c.xLog, 0, PictureSize{400, 300});
        EXPECT_FALSE(fit.frame.has_value());
        EXPECT_EQ(fit.refusal, c.refusal);
        EXPECT_FALSE(FitRefusalText(c.refusal).empty());
    }
}

TEST(FrameFit, TheSameFourCornersFitOnceTheHorizonLeavesThePicture)
{
    // The quadrilateral of the horizon case moved left, with the horizon 10 pixels left of the picture.
    std::vector<ReferencePoint> points;
    for (auto [px, py] : {std::pair{10.0, 10.0}, {45.0, 12.0}, {12.0, 90.0}, {47.0, 88.0}}) {
        // Zero at px = -10, outside the picture, and 0.2 at the leftmost corner. Four points give
        // eight equations for the eight unknowns, so the fit can meet them exactly.
        const double w = 0.01 * (px + 10);
        points.push_back(At(px, py, px / w, py / w));
    }
    const FitResult fit = FitReferenceFrame(FrameKind::Perspective, points, 0, 0, PictureSize{400, 300});
    ASSERT_TRUE(fit.frame.has_value()) << FitRefusalText(fit.refusal);
    EXPECT_LT(SummarizeResiduals(*fit.frame, points).largest, 1e-9);
}

TEST(FrameFit, TheFrameInUseFallsBackWhenTheChosenFitIsRefused)
{
    // Three calibration points that each case extends with its added ones. Their parallelogram
    // would put (10, 100) at pixel (700, 60), so the added (703, 58) is slightly off it, as under
    // a mild perspective.
    const AxisCalibration cal = MakeCalibration(
        {.origin = {100, 500}, .xLimit = {700, 500}, .yLimit = {100, 60}, .xLimitValue = 10, .yLimitValue = 100});
    const PictureSize picture{800, 600};
    struct Case {
        const char *name;
        std::vector<ReferencePoint> added;
        FrameKind choice;
        FrameKind inUse;
        FitRefusal refusal;
    };
    // The choice steps down from perspective to affine to the calibration alone. The refusal is
    // reported even when a simpler frame takes over, so the third case uses an affine frame and
    // still says ThreeOnALine. The value that is not a number in the last case rules out both
    // fits.
    const Case cases[] = {
        {"perspective over four good points",
         {At(703, 58, 10, 100)},
         FrameKind::Perspective,
         FrameKind::Perspective,
         FitRefusal::None},
        {"affine chosen", {At(703, 58, 10, 100)}, FrameKind::Affine, FrameKind::Affine, FitRefusal::None},
        // On the X axis: three of the four on one line.
        {"perspective refused, affine in use",
         {At(400, 501, 5, 0)},
         FrameKind::Perspective,
         FrameKind::Affine,
         FitRefusal::ThreeOnALine},
        {"both refused, the calibration in use",
         {At(703, 58, 10, 100), At(400, 300, std::nan(""), 50)},
         FrameKind::Perspective,
         FrameKind::ThreePoints,
         FitRefusal::NoLogarithm},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChosenFrame chosen = ChooseFrame(cal, c.added, c.choice, picture);
        EXPECT_EQ(chosen.frame.Kind(), c.inUse);
        EXPECT_EQ(chosen.refusal, c.refusal);
    }
}

} // namespace
