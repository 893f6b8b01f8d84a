// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/circle_fit.h"
#include "core/fit/fit_uncertainty.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <random>
#include <variant>

using namespace varnelo;

namespace {

using Points = std::vector<ProbedPoint>;
using Real = long double;

constexpr double degree = std::numbers::pi / 180;

// Points on an exact circle at the given angles (degrees).
Points on_circle(ProbedPoint centre, double radius, const std::vector<double>& angles) {
    Points points;
    for (double a : angles)
        points.push_back(
            {centre.x + radius * std::cos(a * degree), centre.y + radius * std::sin(a * degree)});
    return points;
}

// The diameter of the circle through three points, in long double: the
// perpendicular bisectors of ab and ac meet at the centre (Cramer's rule).
Real diameter_through(const Points& p) {
    const Real bx = Real(p[1].x) - p[0].x, by = Real(p[1].y) - p[0].y;
    const Real cx = Real(p[2].x) - p[0].x, cy = Real(p[2].y) - p[0].y;
    const Real b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const Real det = 2 * (bx * cy - by * cx);
    const Real ux = (b2 * cy - c2 * by) / det, uy = (bx * c2 - cx * b2) / det;
    return 2 * std::hypot(ux, uy);
}

Real diameter_fitted(const Points& p) {
    if (p.size() == 3)
        return diameter_through(p);
    return 2 * Real(std::get<CircleFit>(fit_circle(p)).least_squares.r);
}

// Points at n equal steps round a circle, starting at `start` degrees, each
// e farther out and in by turns.
Points alternating(ProbedPoint centre, double radius, int n, double start, double e) {
    Points points;
    for (int i = 0; i < n; ++i) {
        const double a = (start + 360.0 * i / n) * degree;
        const double r = radius + (i % 2 == 0 ? e : -e);
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return points;
}

// Points round an arc with radial noise of up to ± `noise`.
Points noisy_arc(std::mt19937& random, int n, double arc, double noise) {
    std::uniform_real_distribution<double> unit(0, 1);
    const ProbedPoint centre{100 * unit(random) - 50, 100 * unit(random) - 50};
    const double radius = 2 + 40 * unit(random), start = 360 * unit(random);
    Points points;
    for (int i = 0; i < n; ++i) {
        const double a = (start + arc * (i + unit(random)) / n) * degree;
        const double r = radius + noise * (2 * unit(random) - 1);
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return points;
}

struct Covariance {
    Real x, y, diameter; // standard uncertainties
};

// The covariance of the fit at (cx, cy, r), the long way round: each
// residual's derivatives by central differences, the normal matrix JᵀJ,
// its inverse by Gauss–Jordan elimination with pivoting, times Σres²/(n − 3).
Covariance covariance_by_differences(const Points& p, Real cx, Real cy, Real r) {
    const auto residual = [&](std::size_t i, Real a, Real b, Real radius) {
        return std::hypot(Real(p[i].x) - a, Real(p[i].y) - b) - radius;
    };
    const Real h = 1e-7L * r;
    Real m[3][6] = {};
    Real squares = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Real j[3] = {
            (residual(i, cx + h, cy, r) - residual(i, cx - h, cy, r)) / (2 * h),
            (residual(i, cx, cy + h, r) - residual(i, cx, cy - h, r)) / (2 * h),
            (residual(i, cx, cy, r + h) - residual(i, cx, cy, r - h)) / (2 * h),
        };
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                m[row][col] += j[row] * j[col];
        squares += residual(i, cx, cy, r) * residual(i, cx, cy, r);
    }
    for (int row = 0; row < 3; ++row)
        m[row][3 + row] = 1;
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        std::swap(m[col], m[pivot]);
        const Real d = m[col][col];
        for (Real& v : m[col])
            v /= d;
        for (int row = 0; row < 3; ++row) {
            if (row == col)
                continue;
            const Real f = m[row][col];
            for (int k = 0; k < 6; ++k)
                m[row][k] -= f * m[col][k];
        }
    }
    const Real variance = squares / Real(p.size() - 3);
    return {std::sqrt(variance * m[0][3]), std::sqrt(variance * m[1][4]),
            2 * std::sqrt(variance * m[2][5])};
}

bool near(double value, Real expected, Real relative) {
    return std::fabs(value - expected) <= relative * std::fabs(expected);
}

QString uncertainty_text(double x, double y, double d) {
    return QStringLiteral("u(x) %1 u(y) %2 u(D) %3")
        .arg(x, 0, 'g', 17)
        .arg(y, 0, 'g', 17)
        .arg(d, 0, 'g', 17);
}

} // namespace

Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(ProbedPoint)

class TestFitUncertainty : public QObject {
    Q_OBJECT

  private slots:
    void shift_worked_by_hand_data();
    void shift_worked_by_hand();
    void shift_matches_moving_each_point_data();
    void shift_matches_moving_each_point();
    void shift_without_a_circle_data();
    void shift_without_a_circle();
    void uncertainty_worked_by_hand_data();
    void uncertainty_worked_by_hand();
    void uncertainty_matches_covariance_by_differences_data();
    void uncertainty_matches_covariance_by_differences();
    void no_uncertainty_without_residuals();
};

// Worked on paper. Three points a third of a turn apart, one moved out by
// δ: the centre moves h towards it and the radius grows by δ − h; the
// other two stay at R + h/2 to first order, so h = 2δ/3 and D grows by
// 2δ/3. Four points a quarter turn apart, one moved: the sum of the
// residuals and their moment along its direction vanish at the least
// squares circle, giving r = R + δ/4 and D + δ/2. Three points at −θ, 0, θ:
// with the residual equations u_i·dc + dr = δ_i the radius changes by
// (δ₁ + δ₃ − 2cosθ·δ₂) / (2(1 − cosθ)), so the worst point moves D by
// max(1, 2cosθ) / (1 − cosθ) times δ.
void TestFitUncertainty::shift_worked_by_hand_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<ProbedPoint>("centre"); // where they were placed
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("expected"); // mm of diameter per µm

    const ProbedPoint arc_centre{4, -7};
    const auto worst_on_arc = [](double theta) {
        const double c = std::cos(theta * degree);
        return std::max(1.0, 2 * c) / (1 - c) * 0.001;
    };
    QTest::newRow("three points a third of a turn apart")
        << on_circle({3, -2}, 10, {90, 210, 330}) << ProbedPoint{3, -2} << 10.0 << 2.0 / 3 * 0.001;
    QTest::newRow("four points a quarter turn apart")
        << on_circle({-1.5, 250}, 40, {10, 100, 190, 280}) << ProbedPoint{-1.5, 250} << 40.0
        << 0.5 * 0.001;
    for (const double theta : {90.0, 30.0, 5.0}) {
        QTest::addRow("three points over %g°", 2 * theta)
            << on_circle(arc_centre, 12.5, {-theta, 0, theta}) << arc_centre << 12.5
            << worst_on_arc(theta);
    }
    // At 60° both rules agree: every point moves D by 2δ.
    QTest::newRow("three points over 120°, each point alike")
        << on_circle(arc_centre, 12.5, {-60, 0, 60}) << arc_centre << 12.5 << 0.002;
}

void TestFitUncertainty::shift_worked_by_hand() {
    QFETCH(Points, points);
    QFETCH(ProbedPoint, centre);
    QFETCH(double, radius);
    QFETCH(double, expected);
    const double shift = diameter_shift_per_micrometre(points, centre, radius);
    QVERIFY2(std::fabs(shift - expected) <= 1e-9 * expected,
             qPrintable(
                 QStringLiteral("%1 against %2").arg(shift, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// Each point moved a little towards and away from the centre and the circle
// fitted again: the largest change of the diameter, per micrometre. Points
// on an exact circle, where the least-squares circle passes through each and
// so follows the linearised fit to first order.
void TestFitUncertainty::shift_matches_moving_each_point_data() {
    QTest::addColumn<Points>("points");
    std::mt19937 random(37);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto random_set = [&](int n, double arc) {
        std::vector<double> angles;
        const double start = 360 * unit(random);
        for (int i = 0; i < n; ++i)
            angles.push_back(start + arc * (i == 0 ? 0 : i == n - 1 ? 1 : unit(random)));
        return on_circle({200 * unit(random) - 100, 200 * unit(random) - 100},
                         1 + 50 * unit(random), angles);
    };
    QTest::newRow("three points around") << random_set(3, 300);
    QTest::newRow("three points over 40°") << random_set(3, 40);
    QTest::newRow("three points over 3°") << random_set(3, 3);
    QTest::newRow("five points around") << random_set(5, 330);
    QTest::newRow("twelve points over 100°") << random_set(12, 100);
    QTest::newRow("forty points over 20°") << random_set(40, 20);
}

void TestFitUncertainty::shift_matches_moving_each_point() {
    QFETCH(Points, points);
    const auto fitted = std::get<CircleFit>(fit_circle(points)).least_squares;
    const double h = 1e-6 * fitted.r;
    Real largest = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double ux = (points[i].x - fitted.cx) / fitted.r;
        const double uy = (points[i].y - fitted.cy) / fitted.r;
        Points out = points, in = points;
        out[i] = {points[i].x + h * ux, points[i].y + h * uy};
        in[i] = {points[i].x - h * ux, points[i].y - h * uy};
        const Real slope = (diameter_fitted(out) - diameter_fitted(in)) / (2 * h);
        largest = std::max(largest, std::fabs(slope));
    }
    const double expected = double(largest) * 0.001;
    const double shift = diameter_shift_per_micrometre(points, {fitted.cx, fitted.cy}, fitted.r);
    QVERIFY2(std::fabs(shift - expected) <= 1e-5 * expected,
             qPrintable(
                 QStringLiteral("%1 against %2").arg(shift, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestFitUncertainty::shift_without_a_circle_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<ProbedPoint>("centre");
    QTest::addColumn<double>("radius");
    QTest::newRow("two points") << Points{{1, 0}, {-1, 0}} << ProbedPoint{0, 0} << 1.0;
    QTest::newRow("all on one line through the centre")
        << Points{{1, 0}, {-1, 0}, {2, 0}, {-3, 0}} << ProbedPoint{0, 0} << 1.5;
    QTest::newRow("no radius") << on_circle({0, 0}, 1, {0, 120, 240}) << ProbedPoint{0, 0} << 0.0;
}

void TestFitUncertainty::shift_without_a_circle() {
    QFETCH(Points, points);
    QFETCH(ProbedPoint, centre);
    QFETCH(double, radius);
    QVERIFY(std::isinf(diameter_shift_per_micrometre(points, centre, radius)));
}

// n points equally spaced, e out and in by turns: the least-squares circle
// is the one they were placed about (the residuals ±e sum to nothing, and so
// do their moments along x and y), the normal matrix is diag(n/2, n/2, n),
// and with σ² = n e² / (n − 3):
//   u(x) = u(y) = σ √(2/n) = e √(2/(n − 3)),  u(D) = 2σ/√n = 2e/√(n − 3).
void TestFitUncertainty::uncertainty_worked_by_hand_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<ProbedPoint>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("e");
    for (const int n : {4, 6, 12, 360}) {
        QTest::addRow("%d points, every other 5 µm out", n)
            << alternating({12.5, -3}, 10, n, 17, 0.005) << ProbedPoint{12.5, -3} << 10.0 << 0.005;
    }
    QTest::newRow("8 points on a large bore, 0.1 mm out and in")
        << alternating({-400, 900}, 250, 8, 0, 0.1) << ProbedPoint{-400, 900} << 250.0 << 0.1;
}

void TestFitUncertainty::uncertainty_worked_by_hand() {
    QFETCH(Points, points);
    QFETCH(ProbedPoint, centre);
    QFETCH(double, radius);
    QFETCH(double, e);
    const double n = double(points.size());
    const auto u = least_squares_uncertainty(points, centre, radius);
    QVERIFY(u);
    const Real centre_expected = e * std::sqrt(2 / (n - 3));
    const Real diameter_expected = 2 * e / std::sqrt(n - 3);
    QVERIFY2(near(u->x, centre_expected, 1e-9L) && near(u->y, centre_expected, 1e-9L) &&
                 near(u->diameter, diameter_expected, 1e-9L),
             qPrintable(uncertainty_text(u->x, u->y, u->diameter) + QStringLiteral(" against ") +
                        uncertainty_text(double(centre_expected), double(centre_expected),
                                         double(diameter_expected))));
}

void TestFitUncertainty::uncertainty_matches_covariance_by_differences_data() {
    QTest::addColumn<Points>("points");
    std::mt19937 random(286);
    QTest::newRow("ten points around, 2 µm noise") << noisy_arc(random, 10, 360, 0.002);
    QTest::newRow("five points around, coarse noise") << noisy_arc(random, 5, 300, 0.2);
    QTest::newRow("thirty points over 90°") << noisy_arc(random, 30, 90, 0.001);
    QTest::newRow("twenty points over 15°") << noisy_arc(random, 20, 15, 0.0005);
    QTest::newRow("four points over 200°") << noisy_arc(random, 4, 200, 0.01);
}

void TestFitUncertainty::uncertainty_matches_covariance_by_differences() {
    QFETCH(Points, points);
    const auto c = std::get<CircleFit>(fit_circle(points)).least_squares;
    const Covariance expected = covariance_by_differences(points, c.cx, c.cy, c.r);
    const auto u = least_squares_uncertainty(points, {c.cx, c.cy}, c.r);
    QVERIFY(u);
    QVERIFY2(near(u->x, expected.x, 1e-6L) && near(u->y, expected.y, 1e-6L) &&
                 near(u->diameter, expected.diameter, 1e-6L),
             qPrintable(uncertainty_text(u->x, u->y, u->diameter) + QStringLiteral(" against ") +
                        uncertainty_text(double(expected.x), double(expected.y),
                                         double(expected.diameter))));
}

void TestFitUncertainty::no_uncertainty_without_residuals() {
    const Points three = on_circle({1, 2}, 5, {0, 100, 230});
    QVERIFY(!least_squares_uncertainty(three, {1, 2}, 5));
    // Four will do, and exactly on the circle they give none: no scatter.
    const Points four = on_circle({1, 2}, 5, {0, 100, 230, 300});
    const auto u = least_squares_uncertainty(four, {1, 2}, 5);
    QVERIFY(u);
    QVERIFY(u->x < 1e-14 && u->y < 1e-14 && u->diameter < 1e-14);
}

QTEST_APPLESS_MAIN(TestFitUncertainty)
#include "tst_fit_uncertainty.moc"
