#include "core/FrameFit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Eigen::Index;
using Eigen::Matrix3d;
using Eigen::MatrixXd;
using Eigen::Vector2d;
using Eigen::Vector3d;
using Eigen::VectorXd;

// A clicked position within this many pixels of a line counts as on it: clicks are good to
// about half a pixel, so closer points fix no direction across the line.
constexpr double kOnLinePixels = 1.0;
// Values are exact; in normalised units a point this close to a line is on it.
constexpr double kOnLineValues = 1e-9;

struct Normalised {
    std::vector<Vector2d> pixels; // centred, one scale for both directions (distances keep their ratios)
    std::vector<Vector2d> values; // centred, each axis to unit spread
    Matrix3d pixelFrom;           // normalised pixel -> picture position
    Matrix3d valueTo;             // axis units -> normalised value
};

std::vector<Vector2d> Centred(const std::vector<Vector2d> &points, Vector2d &mean)
{
    mean = Vector2d::Zero();
    for (const Vector2d &p : points)
        mean += p;
    mean /= static_cast<double>(points.size());
    std::vector<Vector2d> out;
    out.reserve(points.size());
    for (const Vector2d &p : points)
        out.push_back(p - mean);
    return out;
}

Normalised Normalise(const std::vector<Vector2d> &pixels, const std::vector<Vector2d> &units)
{
    Normalised n;
    Vector2d pm, um;
    n.pixels = Centred(pixels, pm);
    n.values = Centred(units, um);
    double pixelSpread = 0.0;
    Vector2d unitSpread = Vector2d::Zero();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixelSpread += n.pixels[i].squaredNorm();
        unitSpread += n.values[i].cwiseAbs2();
    }
    const double count = static_cast<double>(pixels.size());
    const double ps = std::sqrt(pixelSpread / count);
    const Vector2d us = (unitSpread / count).cwiseSqrt();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        n.pixels[i] /= ps;
        n.values[i] = n.values[i].cwiseQuotient(us);
    }
    n.pixelFrom << ps, 0, pm.x(), 0, ps, pm.y(), 0, 0, 1;
    n.valueTo << 1 / us.x(), 0, -um.x() / us.x(), 0, 1 / us.y(), -um.y() / us.y(), 0, 0, 1;
    return n;
}

// The largest distance of a point from the least-squares line through the set.
double WidthAcrossBestLine(const std::vector<Vector2d> &points)
{
    Vector2d mean;
    const std::vector<Vector2d> c = Centred(points, mean);
    Eigen::Matrix2d scatter = Eigen::Matrix2d::Zero();
    for (const Vector2d &p : c)
        scatter += p * p.transpose();
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> eigen(scatter);
    const Vector2d across = eigen.eigenvectors().col(0); // smallest spread
    double width = 0.0;
    for (const Vector2d &p : c)
        width = std::max(width, std::fabs(p.dot(across)));
    return width;
}

double DistanceFromLine(const Vector2d &p, const Vector2d &a, const Vector2d &b)
{
    const Vector2d d = b - a;
    return std::fabs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / d.norm();
}

// True when no four of the points have no three on a line: a set is like that exactly when all
// its points but at most one lie on one line, and such a line holds two of any three points.
bool NoFourInGeneralPosition(const std::vector<Vector2d> &points, double tolerance)
{
    std::vector<Vector2d> distinct;
    for (const Vector2d &p : points)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const Vector2d &q) { return (p - q).norm() <= tolerance; }))
            distinct.push_back(p);
    if (distinct.size() < 4)
        return true;
    const std::array<std::array<std::size_t, 2>, 3> pairs{{{0, 1}, {0, 2}, {1, 2}}};
    for (const auto &pair : pairs) {
        const Vector2d &a = distinct[pair[0]], &b = distinct[pair[1]];
        const auto off = std::count_if(distinct.begin(), distinct.end(),
                                       [&](const Vector2d &p) { return DistanceFromLine(p, a, b) > tolerance; });
        if (off <= 1)
            return true;
    }
    return false;
}

Matrix3d AffineFit(const Normalised &n)
{
    const auto count = static_cast<Index>(n.pixels.size());
    MatrixXd a(count, 3);
    MatrixXd b(count, 2);
    for (Index i = 0; i < count; ++i) {
        a.row(i) << n.values[std::size_t(i)].x(), n.values[std::size_t(i)].y(), 1.0;
        b.row(i) = n.pixels[std::size_t(i)].transpose();
    }
    const MatrixXd solution = a.colPivHouseholderQr().solve(b); // 3 x 2
    Matrix3d h;
    h.row(0) = solution.col(0).transpose();
    h.row(1) = solution.col(1).transpose();
    h.row(2) << 0, 0, 1;
    return h;
}

// The direct linear solution: the null vector of the equations x * (h3 . q) = h1 . q and
// y * (h3 . q) = h2 . q, as the smallest singular vector.
Matrix3d ProjectiveStart(const Normalised &n)
{
    const auto count = static_cast<Index>(n.pixels.size());
    MatrixXd a = MatrixXd::Zero(2 * count, 9);
    for (Index i = 0; i < count; ++i) {
        const Vector3d q(n.values[std::size_t(i)].x(), n.values[std::size_t(i)].y(), 1.0);
        const Vector2d p = n.pixels[std::size_t(i)];
        a.block<1, 3>(2 * i, 0) = q.transpose();
        a.block<1, 3>(2 * i, 6) = -p.x() * q.transpose();
        a.block<1, 3>(2 * i + 1, 3) = q.transpose();
        a.block<1, 3>(2 * i + 1, 6) = -p.y() * q.transpose();
    }
    const Eigen::JacobiSVD<MatrixXd> svd(a, Eigen::ComputeFullV);
    const VectorXd h = svd.matrixV().col(8);
    Matrix3d m;
    m << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), h(8);
    return m;
}

VectorXd ProjectionErrors(const Matrix3d &h, const Normalised &n)
{
    VectorXd r(2 * static_cast<Index>(n.pixels.size()));
    for (std::size_t i = 0; i < n.pixels.size(); ++i) {
        const Vector3d q = h * Vector3d(n.values[i].x(), n.values[i].y(), 1.0);
        r(Index(2 * i)) = q.x() / q.z() - n.pixels[i].x();
        r(Index(2 * i + 1)) = q.y() / q.z() - n.pixels[i].y();
    }
    return r;
}

// The derivatives of the projection errors by the eight entries other than `fixed`.
MatrixXd Jacobian(const Matrix3d &h, Index fixed, const Normalised &n)
{
    MatrixXd j(2 * static_cast<Index>(n.pixels.size()), 8);
    for (std::size_t i = 0; i < n.pixels.size(); ++i) {
        const Vector3d q(n.values[i].x(), n.values[i].y(), 1.0);
        const Vector3d m = h * q;
        Eigen::Matrix<double, 2, 9> d = Eigen::Matrix<double, 2, 9>::Zero();
        d.block<1, 3>(0, 0) = q.transpose() / m.z();
        d.block<1, 3>(1, 3) = q.transpose() / m.z();
        d.block<1, 3>(0, 6) = -m.x() / m.z() * q.transpose() / m.z();
        d.block<1, 3>(1, 6) = -m.y() / m.z() * q.transpose() / m.z();
        for (Index k = 0, c = 0; k < 9; ++k)
            if (k != fixed)
                j.block<2, 1>(Index(2 * i), c++) = d.col(k);
    }
    return j;
}

Matrix3d Moved(Matrix3d h, Index fixed, const VectorXd &step)
{
    for (Index k = 0, c = 0; k < 9; ++k)
        if (k != fixed)
            h(k / 3, k % 3) += step(c++);
    return h;
}

// Gauss-Newton on the distances in pixels, from the direct solution; the matrix entry of
// largest size stays fixed, the other eight move. A step is halved until it lowers the sum of
// squares; when none does, or the gain is at the rounding's level, the search ends.
Matrix3d RefineProjective(Matrix3d h, const Normalised &n)
{
    Index row = 0, col = 0;
    h.cwiseAbs().maxCoeff(&row, &col);
    const Index fixed = 3 * row + col;
    h /= h(row, col);
    double cost = ProjectionErrors(h, n).squaredNorm();
    for (int iteration = 0; iteration < 50 && cost > 0.0; ++iteration) {
        VectorXd step = Jacobian(h, fixed, n).colPivHouseholderQr().solve(-ProjectionErrors(h, n));
        double lower = cost;
        for (int halving = 0; halving < 12 && lower == cost; ++halving, step /= 2) {
            const VectorXd errors = ProjectionErrors(Moved(h, fixed, step), n);
            if (errors.allFinite() && errors.squaredNorm() < cost) {
                lower = errors.squaredNorm();
                h = Moved(h, fixed, step);
            }
        }
        const bool converged = cost - lower <= 1e-15 * cost;
        cost = lower;
        if (converged)
            break;
    }
    return h;
}

ReferenceFrame::Matrix ToArray(const Matrix3d &m)
{
    ReferenceFrame::Matrix a{};
    for (int i = 0; i < 9; ++i)
        a[std::size_t(i)] = m(i / 3, i % 3);
    return a;
}

// The sign of w in picture -> units at each corner of the picture and at each clicked position:
// one sign everywhere keeps the horizon off the picture.
std::optional<double> SideOfHorizon(const Matrix3d &toPixel, const std::vector<Vector2d> &pixels, PictureSize picture)
{
    const Vector3d row = toPixel.inverse().row(2).transpose();
    std::vector<Vector2d> probes = pixels;
    const double right = picture.cx - 0.5, bottom = picture.cy - 0.5;
    probes.insert(probes.end(),
                  {Vector2d(-0.5, -0.5), Vector2d(right, -0.5), Vector2d(-0.5, bottom), Vector2d(right, bottom)});
    double sign = 0.0;
    for (const Vector2d &p : probes) {
        const double w = row.dot(Vector3d(p.x(), p.y(), 1.0));
        if (!std::isfinite(w) || w == 0.0 || (sign != 0.0 && (w > 0.0) != (sign > 0.0)))
            return std::nullopt;
        sign = w > 0.0 ? 1.0 : -1.0;
    }
    return sign;
}

} // namespace

std::string FitRefusalText(FitRefusal refusal)
{
    switch (refusal) {
    case FitRefusal::None:
        break;
    case FitRefusal::TooFewPoints:
        return "A fit needs at least three points.";
    case FitRefusal::NoLogarithm:
        return "A value on a log axis is 0 or less.";
    case FitRefusal::AllOnOneLine:
        return "All the points lie on one line.";
    case FitRefusal::ValuesOnOneLine:
        return "The values of the points lie on one line.";
    case FitRefusal::TooFewForPerspective:
        return "A perspective fit needs at least four points.";
    case FitRefusal::ThreeOnALine:
        return "A perspective fit needs four points of which no three lie on one line.";
    case FitRefusal::HorizonCrossesPicture:
        return "The perspective fit puts the horizon across the picture.";
    }
    return {};
}

FitRefusal PerspectiveRefusal(const std::vector<ReferencePoint> &points)
{
    if (points.size() < 4)
        return FitRefusal::TooFewForPerspective;
    std::vector<Vector2d> pixels;
    for (const ReferencePoint &p : points)
        pixels.emplace_back(p.pixel.x, p.pixel.y);
    return NoFourInGeneralPosition(pixels, kOnLinePixels) ? FitRefusal::ThreeOnALine : FitRefusal::None;
}

FitResult FitReferenceFrame(FrameKind kind, const std::vector<ReferencePoint> &points, std::int16_t xLog,
                            std::int16_t yLog, PictureSize picture)
{
    const bool perspective = kind == FrameKind::Perspective;
    if (points.size() < 3)
        return {std::nullopt, perspective ? FitRefusal::TooFewForPerspective : FitRefusal::TooFewPoints};
    std::vector<Vector2d> pixels, units;
    for (const ReferencePoint &p : points) {
        const Vector2d u(axis_detail::AxisUnits(p.x, xLog), axis_detail::AxisUnits(p.y, yLog));
        if ((xLog && !(p.x > 0.0)) || (yLog && !(p.y > 0.0)) || !u.allFinite() || !std::isfinite(p.pixel.x) ||
            !std::isfinite(p.pixel.y))
            return {std::nullopt, FitRefusal::NoLogarithm};
        pixels.emplace_back(p.pixel.x, p.pixel.y);
        units.push_back(u);
    }
    if (WidthAcrossBestLine(pixels) <= kOnLinePixels)
        return {std::nullopt, FitRefusal::AllOnOneLine};
    if (perspective) {
        if (const FitRefusal r = PerspectiveRefusal(points); r != FitRefusal::None)
            return {std::nullopt, r};
    }
    const Normalised n = Normalise(pixels, units);
    if (!n.valueTo.allFinite() || WidthAcrossBestLine(n.values) <= kOnLineValues)
        return {std::nullopt, FitRefusal::ValuesOnOneLine};
    if (perspective && NoFourInGeneralPosition(n.values, kOnLineValues))
        return {std::nullopt, FitRefusal::ThreeOnALine};

    const Matrix3d fitted = perspective ? RefineProjective(ProjectiveStart(n), n) : AffineFit(n);
    Matrix3d toPixel = n.pixelFrom * fitted * n.valueTo;
    if (!toPixel.allFinite() || std::fabs(toPixel.determinant()) == 0.0)
        return {std::nullopt, FitRefusal::ValuesOnOneLine};
    if (perspective) {
        const std::optional<double> side = SideOfHorizon(toPixel, pixels, picture);
        if (!side)
            return {std::nullopt, FitRefusal::HorizonCrossesPicture};
        toPixel *= *side;
    } else {
        toPixel.row(2) << 0, 0, 1;
    }
    return {ReferenceFrame(kind, ToArray(toPixel), xLog, yLog), FitRefusal::None};
}

ChosenFrame ChooseFrame(const AxisCalibration &calibration, const std::vector<ReferencePoint> &added, FrameKind choice,
                        PictureSize picture)
{
    const ReferenceFrame threePoints(calibration);
    if (added.empty() || choice == FrameKind::ThreePoints)
        return {threePoints, FitRefusal::None};
    std::vector<ReferencePoint> all = CalibrationReferencePoints(calibration);
    all.insert(all.end(), added.begin(), added.end());
    FitRefusal refusal = FitRefusal::None;
    if (choice == FrameKind::Perspective) {
        FitResult fit = FitReferenceFrame(FrameKind::Perspective, all, calibration.xLog, calibration.yLog, picture);
        if (fit.frame)
            return {*fit.frame, FitRefusal::None};
        refusal = fit.refusal;
    }
    FitResult affine = FitReferenceFrame(FrameKind::Affine, all, calibration.xLog, calibration.yLog, picture);
    if (affine.frame)
        return {*affine.frame, refusal};
    return {threePoints, refusal != FitRefusal::None ? refusal : affine.refusal};
}
