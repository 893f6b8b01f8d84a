// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"
#include "core/fit/circle_fit.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

using namespace varnelo;

namespace {

using Points = std::vector<ProbedPoint>;

CircleFit fitted(const Points& points) {
    auto result = fit_circle(points);
    if (auto* refusal = std::get_if<FitRefusal>(&result))
        qFatal("refused: %s", qPrintable(refusal_message(*refusal)));
    return std::get<CircleFit>(result);
}

double separation_at(const Points& points, ProbedPoint c) {
    double lo = INFINITY, hi = 0;
    for (const ProbedPoint& p : points) {
        const double d = std::hypot(p.x - c.x, p.y - c.y);
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
    return hi - lo;
}

// The sum of squared distances from the best circle about `c`, whose radius
// is the mean distance.
double sum_of_squares_about(const Points& points, ProbedPoint c) {
    std::vector<double> d;
    for (const ProbedPoint& p : points)
        d.push_back(std::hypot(p.x - c.x, p.y - c.y));
    double mean = 0;
    for (double v : d)
        mean += v / double(d.size());
    double sum = 0;
    for (double v : d)
        sum += (v - mean) * (v - mean);
    return sum;
}

// The least sum of squares over centres by brute force: a 201 x 201 grid
// over a square of 2000 times the points' extent about their first point,
// then, about each of the twenty best nodes, 21 x 21 grids ever finer. Plain, slow,
// and independent of the program's descent from a start.
double least_sum_of_squares_on_a_grid(const Points& points) {
    double extent = 0;
    for (const ProbedPoint& p : points)
        extent = std::max(extent, std::hypot(p.x - points[0].x, p.y - points[0].y));
    struct Node {
        double sum;
        ProbedPoint c;
    };
    const auto grid = [&points](ProbedPoint centre, double half, int steps) {
        std::vector<Node> nodes;
        for (int i = -steps; i <= steps; ++i)
            for (int j = -steps; j <= steps; ++j) {
                const ProbedPoint c{centre.x + half * i / steps, centre.y + half * j / steps};
                nodes.push_back({sum_of_squares_about(points, c), c});
            }
        std::sort(nodes.begin(), nodes.end(),
                  [](const Node& a, const Node& b) { return a.sum < b.sum; });
        return nodes;
    };
    double least = INFINITY;
    const std::vector<Node> coarse = grid(points[0], 1000 * extent, 100);
    for (std::size_t k = 0; k < 20; ++k) {
        ProbedPoint c = coarse[k].c;
        for (double half = 20 * extent; half > 1e-9 * extent; half /= 4)
            c = grid(c, half, 10).front().c;
        least = std::min(least, sum_of_squares_about(points, c));
    }
    return least;
}

// The minimum zone by brute force: every centre equidistant from two pairs of
// points (which includes every circumcentre of three) is tried against every
// point. O(n^5), plain, and independent of the program's search.
double exhaustive_minimum_zone(const Points& p) {
    const int n = int(p.size());
    double best = INFINITY;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = 0; k < n; ++k)
                for (int l = k + 1; l < n; ++l) {
                    if (k < i || (k == i && l <= j))
                        continue;
                    // |c − p_i|² = |c − p_j|² and |c − p_k|² = |c − p_l|²
                    const double a11 = p[j].x - p[i].x, a12 = p[j].y - p[i].y;
                    const double a21 = p[l].x - p[k].x, a22 = p[l].y - p[k].y;
                    const double b1 =
                        (p[j].x * p[j].x + p[j].y * p[j].y - p[i].x * p[i].x - p[i].y * p[i].y) / 2;
                    const double b2 =
                        (p[l].x * p[l].x + p[l].y * p[l].y - p[k].x * p[k].x - p[k].y * p[k].y) / 2;
                    const double det = a11 * a22 - a12 * a21;
                    if (det == 0)
                        continue;
                    const ProbedPoint c{(b1 * a22 - b2 * a12) / det, (a11 * b2 - a21 * b1) / det};
                    best = std::min(best, separation_at(p, c));
                }
    return best;
}

// Points around a circle with radial noise, one in each of n equal parts of
// the arc; on a partial arc its two ends are taken as well.
Points noisy_arc(std::mt19937& random, int n, double arc_degrees, double noise_fraction) {
    std::uniform_real_distribution<double> unit(0, 1);
    const ProbedPoint centre{100 * unit(random) - 50, 100 * unit(random) - 50};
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

} // namespace

class CircleFitTest : public QObject {
    Q_OBJECT
  private slots:
    // Gander, Golub and Strebel, BIT 34 (1994), the geometric fit of their
    // six points; the algebraic fit of the same points is elsewhere (its
    // centre is near (5.5, 4.2)), so a fit that stopped at the starting
    // guess fails here.
    void least_squares_matches_the_published_example() {
        const CircleFit fit = fitted({{1, 7}, {2, 6}, {5, 8}, {7, 7}, {9, 5}, {3, 7}});
        QVERIFY(std::fabs(fit.least_squares.cx - 4.7398) < 5e-5);
        QVERIFY(std::fabs(fit.least_squares.cy - 2.9835) < 5e-5);
        QVERIFY(std::fabs(fit.least_squares.r - 4.7142) < 5e-5);
    }

    // A stray point typed where the algebraic fit puts its centre, (-8, 0)
    // here: its distance to the guess is 0 and has no direction, and the fit
    // must still go on, and to the least sum, not the nearest valley. A grid
    // search over centres, outside the program, finds the least sum of
    // squares, 12.11339, at (-23.28952, 0), radius 17.95842; Gauss–Newton
    // from the guess stops in a valley at (-5.521657, 0) whose sum is
    // 20.55455.
    void a_point_on_the_starting_guess_does_not_stop_the_fit() {
        const CircleFit fit = fitted({{-8, 0}, {-7, 7}, {-7, -7}, {-4, 3}, {-4, -3}});
        QVERIFY2(std::fabs(fit.least_squares.cx - -23.28952) < 5e-5,
                 qPrintable(QString::number(fit.least_squares.cx, 'g', 15)));
        QVERIFY(std::fabs(fit.least_squares.cy) < 5e-5);
        QVERIFY(std::fabs(fit.least_squares.r - 17.95842) < 5e-5);
    }

    // Sets where a fit that follows the slope from one start ends in a
    // valley that is not the lowest: few points, short arcs, a stray point,
    // points nearly straight. The sum of squares the fit leaves is never
    // above the least one a grid search over centres finds.
    void least_squares_is_the_least_over_every_centre_data() {
        QTest::addColumn<Points>("points");
        QTest::newRow("stray point at the algebraic centre")
            << Points{{-8, 0}, {-7, 7}, {-7, -7}, {-4, 3}, {-4, -3}};
        // Nearly straight, in a long flat valley: a fit from the algebraic
        // start ran off past 10^14; the sum is 0.665231 about (-265.163,
        // -436.769) and 0.665329 about (3582.25, 5918.98), worked outside
        // the program.
        QTest::newRow("nine points barely bent") << Points{
            {6.9894076590023362, 7.1627784388861722}, {6.3526818961157785, 7.7716614452098653},
            {5.7339978499329822, 8.0562113975816185}, {4.8464657490921272, 8.1600422988041128},
            {4.2142656469293422, 8.6237663913658285}, {3.9133976488330013, 9.1009073924630322},
            {3.7901561787302795, 9.8943506657613689}, {2.6002106521584749, 9.5248047524261565},
            {1.9043214779584128, 10.277129068450094}};
        std::mt19937 random(20261214);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int set = 0; set < 24; ++set) {
            // 4 to 7 points on arcs of 20 to 200 degrees, radial noise up to
            // a tenth of the radius, and now and then one point pulled far
            // in or out.
            const int count = 4 + set % 4;
            const double arc = (20 + 180 * unit(random)) * std::numbers::pi / 180;
            Points points;
            for (int i = 0; i < count; ++i) {
                const double t = arc * i / (count - 1);
                double r = 10 * (1 + 0.1 * (2 * unit(random) - 1));
                if (set % 3 == 0 && i == count / 2)
                    r *= 0.3 + 1.4 * unit(random);
                points.push_back({r * std::cos(t), r * std::sin(t)});
            }
            QTest::addRow("random set %d, %d points over %.0f degrees", set, count,
                          arc * 180 / std::numbers::pi)
                << points;
        }
    }
    void least_squares_is_the_least_over_every_centre() {
        QFETCH(Points, points);
        const auto result = fit_circle(points);
        QVERIFY2(std::holds_alternative<CircleFit>(result), "refused as not a circle");
        const CircleFit& fit = std::get<CircleFit>(result);
        const double found =
            sum_of_squares_about(points, {fit.least_squares.cx, fit.least_squares.cy});
        const double least = least_sum_of_squares_on_a_grid(points);
        QVERIFY2(
            found <= least * (1 + 1e-6) + 1e-18,
            qPrintable(
                QStringLiteral("fit %1, grid %2").arg(found, 0, 'g', 10).arg(least, 0, 'g', 10)));
    }

    // Seeded random sets of 6 to 30 points, radial noise up to `noise` of
    // the radius (from a ten-thousandth up).
    void minimum_zone_matches_an_exhaustive_search_data() {
        QTest::addColumn<double>("shortest_arc");
        QTest::addColumn<double>("longest_arc");
        QTest::addColumn<double>("noise");
        QTest::newRow("whole circles") << 360.0 << 360.0 << 0.3;
        QTest::newRow("arcs over half the circle") << 200.0 << 360.0 << 0.3;
        // The zone centre is far from every point in the direction of the
        // arc, where the search has to be bounded by the points' width.
        QTest::newRow("short arcs, 10 to 90 degrees") << 10.0 << 90.0 << 0.01;
    }
    void minimum_zone_matches_an_exhaustive_search() {
        QFETCH(double, shortest_arc);
        QFETCH(double, longest_arc);
        QFETCH(double, noise);
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> count(6, 30);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int set = 0; set < 20; ++set) {
            const double arc = shortest_arc + (longest_arc - shortest_arc) * unit(random);
            const double set_noise = noise * std::pow(10, -4 * unit(random));
            const Points points = noisy_arc(random, count(random), arc, set_noise);
            const CircleFit fit = fitted(points);
            // Each of these sets is searched within a proven disc.
            QVERIFY(!fit.minimum_zone.unbounded_search);
            const double expected = exhaustive_minimum_zone(points);
            const double tolerance = 1e-9 * fit.least_squares.r;
            const MinimumZone& zone = fit.minimum_zone;
            QVERIFY2(std::fabs(zone.separation() - expected) <= tolerance,
                     qPrintable(QStringLiteral("set %1: %2 against %3")
                                    .arg(set)
                                    .arg(zone.separation(), 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17)));
            // The radii belong to the centre given.
            QVERIFY(std::fabs(separation_at(points, {zone.cx, zone.cy}) - zone.separation()) <=
                    tolerance);
        }
    }

    void rotation_and_translation_change_neither_figure() {
        std::mt19937 random(7);
        const Points points = noisy_arc(random, 30, 360, 0.01);
        const CircleFit fit = fitted(points);
        for (const double angle : {0.3, 1.9, 4.0}) {
            const ProbedPoint shift{-1234.5, 678.25};
            Points moved;
            for (const ProbedPoint& p : points) {
                moved.push_back({p.x * std::cos(angle) - p.y * std::sin(angle) + shift.x,
                                 p.x * std::sin(angle) + p.y * std::cos(angle) + shift.y});
            }
            const CircleFit again = fitted(moved);
            const double tolerance = 1e-9 * fit.least_squares.r;
            QVERIFY(std::fabs(again.roundness_least_squares - fit.roundness_least_squares) <=
                    tolerance);
            QVERIFY(std::fabs(again.minimum_zone.separation() - fit.minimum_zone.separation()) <=
                    tolerance);
            QVERIFY(std::fabs(again.least_squares.r - fit.least_squares.r) <= tolerance);
            const ProbedPoint c{fit.minimum_zone.cx, fit.minimum_zone.cy};
            QVERIFY(std::fabs(c.x * std::cos(angle) - c.y * std::sin(angle) + shift.x -
                              again.minimum_zone.cx) <= 1e-7);
        }
    }

    // r(θ) = R + a·cos 3θ: three points 120° apart see a perfect circle; 24
    // points see the form, 2a by either reference, about the true centre.
    void three_lobed_profile_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("roundness");
        QTest::newRow("3 points 120 degrees apart") << 3 << 0.0;
        QTest::newRow("24 points") << 24 << 2 * 0.004;
        // Divisible by 6, so that the valleys are sampled as well as the peaks.
        QTest::newRow("10002 points") << 10002 << 2 * 0.004;
    }
    void three_lobed_profile() {
        QFETCH(int, count);
        QFETCH(double, roundness);
        const ProbedPoint centre{12.5, -3.25};
        const double radius = 20, a = 0.004;
        Points points;
        for (int i = 0; i < count; ++i) {
            const double t = 2 * std::numbers::pi * i / count;
            const double r = radius + a * std::cos(3 * t);
            points.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
        }
        const CircleFit fit = fitted(points);
        QVERIFY(std::fabs(fit.roundness_least_squares - roundness) < 1e-12);
        QVERIFY(std::fabs(fit.minimum_zone.separation() - roundness) < 1e-12);
        for (const double c : {fit.least_squares.cx - centre.x, fit.least_squares.cy - centre.y,
                               fit.minimum_zone.cx - centre.x, fit.minimum_zone.cy - centre.y})
            QVERIFY2(std::fabs(c) < 1e-12, qPrintable(QString::number(c)));
        QCOMPARE(fit.arc_degrees, count == 3 ? 240.0 : 360.0 - 360.0 / count);
        QVERIFY(!fit.short_arc);
    }

    // Three points are the window's calculation: the same centre and
    // diameter to the last bit, so the rounded figures agree at every edge.
    void three_points_give_the_window_circle_data() {
        QTest::addColumn<MeasurementInput>("in");
        const auto input = [](const char* x1, const char* y1, const char* x2, const char* y2,
                              const char* x3, const char* y3, const char* tip, const char* mode) {
            return MeasurementInput{
                QString::fromUtf8(x1),  QString::fromUtf8(y1),   QString::fromUtf8(x2),
                QString::fromUtf8(y2),  QString::fromUtf8(x3),   QString::fromUtf8(y3),
                QString::fromUtf8(tip), QString::fromUtf8(mode), QStringLiteral("3")};
        };
        QTest::newRow("first chords") << input("0", "0", "10", "0", "0", "10", "0", "内径計測");
        QTest::newRow("y2 = y3, shaft") << input("0", "10", "10", "0", "-10", "0", "2", "外径計測");
        QTest::newRow("y2 = y3, bore") << input("0", "10", "10", "0", "-10", "0", "2", "内径計測");
        QTest::newRow("probed bore")
            << input("10.012", "0.004", "-0.017", "-9.988", "-9.991", "0.021", "6", "内径計測");
    }
    void three_points_give_the_window_circle() {
        QFETCH(MeasurementInput, in);
        const CalculationOutcome window = compute_circle(in);
        QCOMPARE(window.kind, CalculationOutcome::Kind::computed);
        const CircleFit fit = fitted({{in.x1.toDouble(), in.y1.toDouble()},
                                      {in.x2.toDouble(), in.y2.toDouble()},
                                      {in.x3.toDouble(), in.y3.toDouble()}});
        const double tip = in.tip_diameter.toDouble();
        const double dia = in.mode == inner_diameter_mode() ? 2 * fit.least_squares.r + tip
                                                            : 2 * fit.least_squares.r - tip;
        QVERIFY(fit.least_squares.cx == window.result.cx);
        QVERIFY(fit.least_squares.cy == window.result.cy);
        QVERIFY(dia == window.result.dia);
        QVERIFY(fit.minimum_zone.separation() < 1e-12);
    }

    // Nine points of a rough short arc lie in a straight band (0.9337 wide,
    // worked out over every pair of points) narrower than their roundness
    // about the least-squares centre (0.9378): no disc is proven to hold
    // the minimum. So few points are all tried: an exhaustive search over
    // every centre equidistant from two pairs, outside the program, finds
    // 0.85799 at (-1.2172, 0.7904), narrower than the band.
    void points_straighter_than_round_find_their_zone() {
        const Points points{
            {6.9894076590023362, 7.1627784388861722}, {6.3526818961157785, 7.7716614452098653},
            {5.7339978499329822, 8.0562113975816185}, {4.8464657490921272, 8.1600422988041128},
            {4.2142656469293422, 8.6237663913658285}, {3.9133976488330013, 9.1009073924630322},
            {3.7901561787302795, 9.8943506657613689}, {2.6002106521584749, 9.5248047524261565},
            {1.9043214779584128, 10.277129068450094}};
        const CircleFit fit = fitted(points);
        const MinimumZone& zone = fit.minimum_zone;
        QVERIFY(!zone.unbounded_search);
        QVERIFY2(std::fabs(zone.separation() - 0.85799) < 5e-6,
                 qPrintable(QString::number(zone.separation(), 'g', 17)));
        QVERIFY(std::fabs(zone.cx - -1.2172) < 5e-5 && std::fabs(zone.cy - 0.7904) < 5e-5);
    }

    // Fifty points along 10 mm, scattered over a millimetre (point i by
    // (i·m mod 1000)/1000 − 0.5) and bent by k times the square of the
    // distance from their middle. Worked outside the program: with m = 7919,
    // at k = 0.005 their straight band is 0.0431 narrower than their
    // roundness about the least-squares centre; at k = 0.0086016 it is
    // 0.0000306 wider, which bounds the minimum only some 10^8 radii out,
    // where distances no longer tell centres apart; with m = 48271 and
    // k = 0.003 the zone's centre lies 34 least-squares radii out. No disc is
    // proven to hold the minimum and there are too many points to try every
    // centre; searched out to a million radii, the zone is still the one the
    // exhaustive search finds, and narrower than the band.
    void many_points_straighter_than_round_find_their_zone_data() {
        QTest::addColumn<int>("spread");
        QTest::addColumn<double>("bend");
        QTest::newRow("band narrower than the roundness") << 7919 << 0.005;
        QTest::newRow("band a hair wider than the roundness") << 7919 << 0.0086016;
        QTest::newRow("zone centre 34 radii out") << 48271 << 0.003;
    }
    void many_points_straighter_than_round_find_their_zone() {
        QFETCH(int, spread);
        QFETCH(double, bend);
        Points points;
        for (int i = 0; i < 50; ++i) {
            const double x = 10.0 * i / 49;
            const double scatter = (i * spread % 1000) / 1000.0 - 0.5;
            points.push_back({x + 3, bend * (x - 5) * (x - 5) + scatter + 4});
        }
        const CircleFit fit = fitted(points);
        const MinimumZone& zone = fit.minimum_zone;
        const double exhaustive = exhaustive_minimum_zone(points);
        QVERIFY2(std::fabs(zone.separation() - exhaustive) <= 1e-9,
                 qPrintable(u"%1, exhaustively %2"_qs.arg(zone.separation(), 0, 'g', 17)
                                .arg(exhaustive, 0, 'g', 17)));
        QVERIFY(!zone.unbounded_search);
    }

    void short_arc_is_flagged_data() {
        QTest::addColumn<double>("arc");
        QTest::addColumn<bool>("short_arc");
        QTest::newRow("60 degrees") << 60.0 << true;
        QTest::newRow("89 degrees") << 89.0 << true;
        QTest::newRow("91 degrees") << 91.0 << false;
        QTest::newRow("180 degrees") << 180.0 << false;
    }
    void short_arc_is_flagged() {
        QFETCH(double, arc);
        QFETCH(bool, short_arc);
        Points points;
        for (int i = 0; i <= 10; ++i) {
            const double t = arc * std::numbers::pi / 180 * i / 10;
            const double r = 25 + (i % 2 ? 0.001 : -0.001);
            points.push_back({r * std::cos(t), r * std::sin(t)});
        }
        const CircleFit fit = fitted(points);
        // Seen from the fitted centre, which the noise moves a little.
        QVERIFY(std::fabs(fit.arc_degrees - arc) < 0.05);
        QCOMPARE(fit.short_arc, short_arc);
    }

    void refusals_name_the_points_data() {
        QTest::addColumn<std::vector<ProbedPoint>>("points");
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::vector<int>>("named");
        using K = FitRefusal::Kind;
        QTest::newRow("two points")
            << Points{{0, 0}, {1, 1}} << int(K::too_few) << std::vector<int>{0, 1};
        QTest::newRow("none") << Points{} << int(K::too_few) << std::vector<int>{};
        QTest::newRow("two alike of five") << Points{{0, 1}, {1, 0}, {0, -1}, {1, 0}, {-1, 0}}
                                           << int(K::coincident) << std::vector<int>{1, 3};
        QTest::newRow("three alike") << Points{{2, 2}, {0, 1}, {2, 2}, {5, 0}, {2, 2}}
                                     << int(K::coincident) << std::vector<int>{0, 2, 4};
        QTest::newRow("three on a slanted line") << Points{{0.1, 0.3}, {0.2, 0.6}, {0.3, 0.9}}
                                                 << int(K::collinear) << std::vector<int>{0, 1, 2};
        QTest::newRow("four on a vertical line")
            << Points{{1, 0}, {1, 5}, {1, -2}, {1, 3}} << int(K::collinear)
            << std::vector<int>{0, 1, 2, 3};
        // Bent by a nanometre in three millimetres, both ways: the best
        // circle's centre runs off past a million times their extent.
        QTest::newRow("a straight line but for a nanometre")
            << Points{{0, 0}, {1, 1e-9}, {2, 0}, {3, 1e-9}} << int(K::collinear)
            << std::vector<int>{0, 1, 2, 3};
        QTest::newRow("beyond range")
            << Points{{0, 0}, {1e200, 1}, {1, 1}} << int(K::too_large) << std::vector<int>{1};
    }
    void refusals_name_the_points() {
        QFETCH(std::vector<ProbedPoint>, points);
        QFETCH(int, kind);
        QFETCH(std::vector<int>, named);
        const auto result = fit_circle(points);
        QVERIFY(std::holds_alternative<FitRefusal>(result));
        const FitRefusal& refusal = std::get<FitRefusal>(result);
        QCOMPARE(int(refusal.kind), kind);
        QCOMPARE(refusal.points, named);
    }

    void refusal_message_uses_the_callers_numbers() {
        const FitRefusal refusal{FitRefusal::Kind::coincident, {1, 3}};
        const QString message = refusal_message(refusal, {4, 5, 6, 9});
        QVERIFY2(message.contains(QStringLiteral("5、9 行目")), qPrintable(message));
        QVERIFY(refusal_message(refusal).contains(QStringLiteral("2、4 行目")));
    }
};

QTEST_APPLESS_MAIN(CircleFitTest)
#include "tst_circle_fit.moc"
