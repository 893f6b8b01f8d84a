// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/mating_circles.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>

using namespace varnelo;

namespace {

using Points = std::vector<ProbedPoint>;
using Real = long double;

struct RealCircle {
    Real x = 0, y = 0, r = 0;
};

Real extent_of(const Points& points) {
    Real mx = 0, my = 0;
    for (const ProbedPoint& p : points)
        mx += p.x, my += p.y;
    mx /= Real(points.size()), my /= Real(points.size());
    Real extent = 0;
    for (const ProbedPoint& p : points)
        extent = std::max(extent, std::hypot(p.x - mx, p.y - my));
    return extent;
}

Real distance_to(const ProbedPoint& p, Real x, Real y) {
    return std::hypot(Real(p.x) - x, Real(p.y) - y);
}

// The circle through three points by Cramer's rule on the two equations
// |c − a|² = |c − b|², |c − a|² = |c − d|², in long double.
std::optional<RealCircle> circumcircle(const ProbedPoint& a, const ProbedPoint& b,
                                       const ProbedPoint& d) {
    const Real a11 = 2 * (Real(b.x) - a.x), a12 = 2 * (Real(b.y) - a.y);
    const Real a21 = 2 * (Real(d.x) - a.x), a22 = 2 * (Real(d.y) - a.y);
    const Real b1 = Real(b.x) * b.x + Real(b.y) * b.y - Real(a.x) * a.x - Real(a.y) * a.y;
    const Real b2 = Real(d.x) * d.x + Real(d.y) * d.y - Real(a.x) * a.x - Real(a.y) * a.y;
    const Real det = a11 * a22 - a12 * a21;
    if (det == 0)
        return std::nullopt;
    const Real x = (b1 * a22 - b2 * a12) / det, y = (a11 * b2 - a21 * b1) / det;
    return RealCircle{x, y, distance_to(a, x, y)};
}

// The smallest enclosing circle by trying the circle across every pair and
// through every triple, keeping the smallest that holds every point.
RealCircle exhaustive_circumscribed(const Points& p) {
    const Real tolerance = 1e-12L * extent_of(p);
    const int n = int(p.size());
    RealCircle best{0, 0, INFINITY};
    const auto offer = [&](const RealCircle& c) {
        for (const ProbedPoint& q : p)
            if (distance_to(q, c.x, c.y) > c.r + tolerance)
                return;
        if (c.r < best.r)
            best = c;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const Real x = (Real(p[i].x) + p[j].x) / 2, y = (Real(p[i].y) + p[j].y) / 2;
            offer({x, y, distance_to(p[i], x, y)});
            for (int k = j + 1; k < n; ++k)
                if (auto c = circumcircle(p[i], p[j], p[k]))
                    offer(*c);
        }
    return best;
}

// c lies inside the hull of `contacts`, away from its edges: no line through
// c and a contact has every contact on one side of it (or on it).
bool strictly_inside_hull(const std::vector<ProbedPoint>& contacts, Real x, Real y) {
    for (const ProbedPoint& a : contacts) {
        const Real ux = -(Real(a.y) - y), uy = Real(a.x) - x;
        const Real length = std::hypot(ux, uy);
        for (const Real side : {1.0L, -1.0L}) {
            bool all_on_one_side = true;
            for (const ProbedPoint& b : contacts) {
                const Real along = side * ((Real(b.x) - x) * ux + (Real(b.y) - y) * uy) / length;
                if (along > 1e-9L * distance_to(b, x, y))
                    all_on_one_side = false;
            }
            if (all_on_one_side)
                return false;
        }
    }
    return true;
}

struct ExpectedInscribed {
    bool defined = false, unique = false;
    RealCircle circle;
};

// The largest circle through three points with no point inside, whose
// points on it hold its centre inside their hull.
ExpectedInscribed exhaustive_inscribed(const Points& p) {
    const Real extent = extent_of(p);
    const Real rounding = 1e-12L * extent;
    const int n = int(p.size());
    std::vector<RealCircle> found;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                const auto c = circumcircle(p[i], p[j], p[k]);
                if (!c)
                    continue;
                std::vector<ProbedPoint> contacts;
                bool empty = true;
                for (const ProbedPoint& q : p) {
                    const Real d = distance_to(q, c->x, c->y);
                    empty = empty && d >= c->r - rounding;
                    if (d <= c->r + rounding)
                        contacts.push_back(q);
                }
                if (empty && strictly_inside_hull(contacts, c->x, c->y))
                    found.push_back(*c);
            }
    ExpectedInscribed expected;
    for (const RealCircle& c : found)
        if (!expected.defined || c.r > expected.circle.r)
            expected.defined = true, expected.circle = c;
    expected.unique = true;
    for (const RealCircle& c : found)
        if (c.r >= expected.circle.r - 1e-9L * extent &&
            std::hypot(c.x - expected.circle.x, c.y - expected.circle.y) > 1e-6L * extent)
            expected.unique = false;
    return expected;
}

// Points around a circle with radial noise, one in each of n equal parts of
// the arc, its two ends included on a partial arc.
Points noisy_arc(std::mt19937& random, int n, double arc_degrees, double noise_fraction,
                 double centre_range) {
    std::uniform_real_distribution<double> unit(0, 1);
    const ProbedPoint centre{centre_range * (2 * unit(random) - 1),
                             centre_range * (2 * unit(random) - 1)};
    const double radius = 1 + 99 * unit(random);
    const double start = 2 * std::numbers::pi * unit(random);
    const double span = arc_degrees * std::numbers::pi / 180;
    Points points;
    for (int i = 0; i < n; ++i) {
        const double t = arc_degrees < 360 && i == 0       ? 0
                         : arc_degrees < 360 && i == n - 1 ? span
                                                           : span * (i + unit(random)) / n;
        const double r = radius * (1 + noise_fraction * (2 * unit(random) - 1));
        points.push_back({centre.x + r * std::cos(start + t), centre.y + r * std::sin(start + t)});
    }
    return points;
}

Points scattered(std::mt19937& random, int n) {
    std::uniform_real_distribution<double> coordinate(-10, 10);
    Points points;
    for (int i = 0; i < n; ++i)
        points.push_back({coordinate(random), coordinate(random)});
    return points;
}

QString circle_text(Real x, Real y, Real r) {
    return QStringLiteral("(%1, %2) r %3")
        .arg(double(x), 0, 'g', 17)
        .arg(double(y), 0, 'g', 17)
        .arg(double(r), 0, 'g', 17);
}

// Empty when the program's circumscribed circle is the exhaustive search's;
// otherwise both.
QString circumscribed_mismatch(const Points& points) {
    const Real extent = extent_of(points);
    const RealCircle expected = exhaustive_circumscribed(points);
    const FittedCircle c = minimum_circumscribed_circle(points);
    if (std::fabs(c.r - expected.r) <= 1e-9L * extent &&
        std::hypot(c.cx - expected.x, c.cy - expected.y) <= 1e-7L * extent)
        return {};
    return QStringLiteral("%1 against %2")
        .arg(circle_text(c.cx, c.cy, c.r), circle_text(expected.x, expected.y, expected.r));
}

// The same for the inscribed circle, its outcome first; counts the sets
// that have one and those that have none.
QString inscribed_mismatch(const Points& points, int& defined, int& not_defined) {
    const Real extent = extent_of(points);
    const ExpectedInscribed expected = exhaustive_inscribed(points);
    const InscribedCircle found = maximum_inscribed_circle(points);
    const auto expected_kind = !expected.defined ? InscribedCircle::Kind::not_surrounded
                               : expected.unique ? InscribedCircle::Kind::found
                                                 : InscribedCircle::Kind::not_unique;
    const QString expected_circle =
        circle_text(expected.circle.x, expected.circle.y, expected.circle.r);
    if (found.kind != expected_kind)
        return QStringLiteral("outcome %1 against %2, %3")
            .arg(int(found.kind))
            .arg(int(expected_kind))
            .arg(expected_circle);
    ++(expected.defined ? defined : not_defined);
    const FittedCircle& c = found.circle;
    // Of equal circles any may be given: the radius alone is the size.
    if (!expected.defined ||
        (std::fabs(c.r - expected.circle.r) <= 1e-9L * extent &&
         (!expected.unique ||
          std::hypot(c.cx - expected.circle.x, c.cy - expected.circle.y) <= 1e-7L * extent)))
        return {};
    return QStringLiteral("%1 against %2").arg(circle_text(c.cx, c.cy, c.r), expected_circle);
}

} // namespace

Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(ProbedPoint)
Q_DECLARE_METATYPE(InscribedCircle::Kind)

class MatingCirclesTest : public QObject {
    Q_OBJECT
  private slots:
    // Seeded random sets against the exhaustive searches above. Profiles
    // from a quarter to the whole circle, so that the inscribed circle is
    // sometimes not defined, and scattered points, whose largest empty
    // circles lie anywhere among them.
    void both_circles_match_an_exhaustive_search_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("shortest_arc");
        QTest::addColumn<double>("noise");
        QTest::addColumn<double>("centre_range");
        QTest::newRow("whole and most of a circle")
            << QStringLiteral("profile") << 200.0 << 0.3 << 50.0;
        QTest::newRow("arcs from a quarter up")
            << QStringLiteral("profile") << 90.0 << 0.05 << 50.0;
        QTest::newRow("fine form far from the origin")
            << QStringLiteral("profile") << 180.0 << 1e-4 << 5000.0;
        QTest::newRow("scattered points") << QStringLiteral("scattered") << 0.0 << 0.0 << 0.0;
    }
    void both_circles_match_an_exhaustive_search() {
        QFETCH(QString, kind);
        QFETCH(double, shortest_arc);
        QFETCH(double, noise);
        QFETCH(double, centre_range);
        std::mt19937 random(20261214);
        std::uniform_int_distribution<int> count(3, 24);
        std::uniform_real_distribution<double> unit(0, 1);
        int defined = 0, not_defined = 0;
        for (int set = 0; set < 150; ++set) {
            const int n = count(random);
            const Points points =
                kind == QStringLiteral("scattered")
                    ? scattered(random, n)
                    : noisy_arc(random, n, shortest_arc + (360 - shortest_arc) * unit(random),
                                noise * std::pow(10, -3 * unit(random)), centre_range);
            const QString outer = circumscribed_mismatch(points);
            QVERIFY2(outer.isEmpty(), qPrintable(QStringLiteral("set %1: %2").arg(set).arg(outer)));
            const QString inner = inscribed_mismatch(points, defined, not_defined);
            QVERIFY2(inner.isEmpty(), qPrintable(QStringLiteral("set %1: %2").arg(set).arg(inner)));
        }
        // The sets reach both outcomes, so that neither goes untried.
        QVERIFY(defined > 0);
        if (kind == QStringLiteral("scattered") || shortest_arc < 180)
            QVERIFY(not_defined > 0);
    }

    // Small sets worked by hand.
    void hand_worked_sets_data() {
        QTest::addColumn<Points>("points");
        QTest::addColumn<ProbedPoint>("outer_centre");
        QTest::addColumn<double>("outer_radius");
        QTest::addColumn<InscribedCircle::Kind>("inner_kind");
        QTest::addColumn<ProbedPoint>("inner_centre");
        QTest::addColumn<double>("inner_radius");
        const double sqrt3 = std::numbers::sqrt3, sqrt2 = std::numbers::sqrt2;
        // All four corners on the circle about the middle: both circles.
        QTest::newRow("square") << Points{{0, 0}, {2, 0}, {2, 2}, {0, 2}} << ProbedPoint{1, 1}
                                << sqrt2 << InscribedCircle::Kind::found << ProbedPoint{1, 1}
                                << sqrt2;
        QTest::newRow("equilateral triangle")
            << Points{{0, 0}, {2, 0}, {1, sqrt3}} << ProbedPoint{1, 1 / sqrt3} << 2 / sqrt3
            << InscribedCircle::Kind::found << ProbedPoint{1, 1 / sqrt3} << 2 / sqrt3;
        // The obtuse corner lies inside the circle across the long side,
        // and the three points span less than half a circle.
        QTest::newRow("obtuse triangle")
            << Points{{0, 0}, {4, 0}, {2, 1}} << ProbedPoint{2, 0} << 2.0
            << InscribedCircle::Kind::not_surrounded << ProbedPoint{0, 0} << 0.0;
        // Exactly half a circle: the pin could move out on the open side.
        QTest::newRow("right triangle")
            << Points{{0, 0}, {2, 0}, {0, 2}} << ProbedPoint{1, 1} << sqrt2
            << InscribedCircle::Kind::not_surrounded << ProbedPoint{0, 0} << 0.0;
        // Six points 30° apart on a circle of radius 5 about (3, 4), over
        // 150°: the circle across the two ends holds the others (each sees
        // that diameter under 105°), centre the middle of the chord, radius
        // 5·sin 75°.
        Points arc;
        for (int i = 0; i <= 5; ++i) {
            const double t = i * std::numbers::pi / 6;
            arc.push_back({3 + 5 * std::cos(t), 4 + 5 * std::sin(t)});
        }
        QTest::newRow("arc of 150 degrees")
            << arc << ProbedPoint{(8 + 3 - 5 * sqrt3 / 2) / 2, (4 + 6.5) / 2}
            << 5 * std::sin(75 * std::numbers::pi / 180) << InscribedCircle::Kind::not_surrounded
            << ProbedPoint{0, 0} << 0.0;
        // The same circle over 240°: both mating circles are the circle itself.
        Points long_arc;
        for (int i = 0; i <= 8; ++i) {
            const double t = i * std::numbers::pi / 6;
            long_arc.push_back({3 + 5 * std::cos(t), 4 + 5 * std::sin(t)});
        }
        QTest::newRow("arc of 240 degrees")
            << long_arc << ProbedPoint{3, 4} << 5.0 << InscribedCircle::Kind::found
            << ProbedPoint{3, 4} << 5.0;
        // A rhombus: the circles through (±1, 0) and (0, 5) or (0, −5),
        // centres (0, ±2.4) from 1 + t² = (5 − t)², radius 2.6 each.
        QTest::newRow("two equal inscribed circles")
            << Points{{-1, 0}, {1, 0}, {0, 5}, {0, -5}} << ProbedPoint{0, 0} << 5.0
            << InscribedCircle::Kind::not_unique << ProbedPoint{0, 2.4} << 2.6;
        QTest::newRow("on one line")
            << Points{{0, 0}, {1, 1}, {3, 3}} << ProbedPoint{1.5, 1.5} << 1.5 * sqrt2
            << InscribedCircle::Kind::not_surrounded << ProbedPoint{0, 0} << 0.0;
        QTest::newRow("two points")
            << Points{{0, 0}, {0, 6}} << ProbedPoint{0, 3} << 3.0
            << InscribedCircle::Kind::not_surrounded << ProbedPoint{0, 0} << 0.0;
    }
    void hand_worked_sets() {
        QFETCH(Points, points);
        QFETCH(ProbedPoint, outer_centre);
        QFETCH(double, outer_radius);
        QFETCH(InscribedCircle::Kind, inner_kind);
        QFETCH(ProbedPoint, inner_centre);
        QFETCH(double, inner_radius);
        const FittedCircle outer = minimum_circumscribed_circle(points);
        QVERIFY2(std::fabs(outer.cx - outer_centre.x) < 1e-12 &&
                     std::fabs(outer.cy - outer_centre.y) < 1e-12 &&
                     std::fabs(outer.r - outer_radius) < 1e-12,
                 qPrintable(circle_text(outer.cx, outer.cy, outer.r)));
        const InscribedCircle inner = maximum_inscribed_circle(points);
        QCOMPARE(inner.kind, inner_kind);
        if (inner_kind == InscribedCircle::Kind::not_surrounded)
            return;
        QVERIFY(std::fabs(inner.circle.r - inner_radius) < 1e-12);
        // Of two equal circles either may be given; the radius is the size.
        const double y = inner_kind == InscribedCircle::Kind::not_unique
                             ? std::fabs(inner.circle.cy)
                             : inner.circle.cy;
        QVERIFY2(std::fabs(inner.circle.cx - inner_centre.x) < 1e-12 &&
                     std::fabs(y - inner_centre.y) < 1e-12,
                 qPrintable(circle_text(inner.circle.cx, inner.circle.cy, inner.circle.r)));
    }

    // r(θ) = R + a·cos 3θ about a known centre: the ring touches the three
    // peaks (R + a), the pin the three valleys (R − a), both about that
    // centre; 10,002 points, divisible by 6, so that peaks and valleys are
    // sampled. With a = 0 every point is on one circle to rounding, and no
    // short list of nearest points ever singles out three of them.
    void lobed_profile_of_many_points_data() {
        QTest::addColumn<double>("lobe");
        QTest::newRow("three lobes") << 0.004;
        QTest::newRow("a perfect circle") << 0.0;
    }
    void lobed_profile_of_many_points() {
        QFETCH(double, lobe);
        const ProbedPoint centre{12.5, -3.25};
        const double radius = 20;
        const int count = 10002;
        Points points;
        for (int i = 0; i < count; ++i) {
            const double t = 2 * std::numbers::pi * i / count;
            const double r = radius + lobe * std::cos(3 * t);
            points.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
        }
        QElapsedTimer timer;
        timer.start();
        const FittedCircle outer = minimum_circumscribed_circle(points);
        const InscribedCircle inner = maximum_inscribed_circle(points);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(inner.kind, InscribedCircle::Kind::found);
        for (const double error :
             {outer.r - (radius + lobe), inner.circle.r - (radius - lobe), outer.cx - centre.x,
              outer.cy - centre.y, inner.circle.cx - centre.x, inner.circle.cy - centre.y})
            QVERIFY2(std::fabs(error) < 1e-11, qPrintable(QString::number(error)));
        QVERIFY(std::fabs(peak_to_valley(points, outer) - 2 * lobe) < 1e-11);
        QVERIFY(std::fabs(peak_to_valley(points, inner.circle) - 2 * lobe) < 1e-11);
        qInfo("both mating circles of %d points: %lld ms", count, elapsed);
    }

    // Points on less than half a circle have no inscribed circle, so no
    // circle found bounds the search: only the squares outside the hull of
    // their nearest points can be dropped. Without that the search takes
    // minutes here; the limit is generous for a slow machine.
    void a_short_arc_of_many_points_is_settled_quickly() {
        Points points;
        const int count = 10000;
        for (int i = 0; i < count; ++i) {
            const double t = 170 * std::numbers::pi / 180 * i / (count - 1);
            points.push_back({5 + 20 * std::cos(t), 7 + 20 * std::sin(t)});
        }
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(maximum_inscribed_circle(points).kind, InscribedCircle::Kind::not_surrounded);
        QVERIFY2(timer.elapsed() < 20'000, qPrintable(QString::number(timer.elapsed())));
    }

    // The distances from the reference's centre, largest less smallest; its
    // radius does not count.
    void peak_to_valley_about_a_reference() {
        const Points points{{10.002, 0}, {0, 9.997}, {-10, 0}, {0, -10.001}};
        QVERIFY(std::fabs(peak_to_valley(points, {0, 0, 10}) - 0.005) < 1e-12);
        QVERIFY(std::fabs(peak_to_valley(points, {0, 0, 3}) - 0.005) < 1e-12);
        // About (1, 0): 9.002, hypot(1, 9.997), 11, hypot(1, 10.001).
        QVERIFY(std::fabs(peak_to_valley(points, {1, 0, 10}) - (11 - 9.002)) < 1e-12);
    }
};

QTEST_APPLESS_MAIN(MatingCirclesTest)
#include "tst_mating_circles.moc"
