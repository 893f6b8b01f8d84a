// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/circle_fit.h"

#include "core/circle_calc.h"

#include "core/fit/circle_fit_zone.h"
#include "core/fit/fit_uncertainty.h"
#include "core/fit/least_squares_circle.h"

#include <QStringList>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>

namespace varnelo {

namespace {

double square(double v) {
    return std::pow(v, 2);
}

// Coordinates up to this size keep every square and sum of squares the fit
// forms within the range of a double.
constexpr double largest_coordinate = 1e150;

// Lists the index of each point whose x or y exceeds 1e150 in magnitude. The test is negated so
// that NaN, for which every comparison is false, is listed as well as infinities.
std::optional<FitRefusal> too_large(const std::vector<ProbedPoint>& points) {
    FitRefusal refusal{FitRefusal::Kind::too_large, {}};
    for (int i = 0; i < int(points.size()); ++i) {
        if (!(std::fabs(points[i].x) <= largest_coordinate &&
              std::fabs(points[i].y) <= largest_coordinate))
            refusal.points.push_back(i);
    }
    if (refusal.points.empty())
        return std::nullopt;
    return refusal;
}

// Sorts indices by x, then y, so that equal points become neighbours. Each equal neighbouring pair
// adds both of its indices. Three equal points at indices 0, 1 and 2 give 0, 1, 1, 2, so the list
// is sorted and made unique before it is returned.
std::optional<FitRefusal> coincident(const std::vector<ProbedPoint>& points) {
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&](int a, int b) {
        return points[a].x < points[b].x ||
               (points[a].x == points[b].x && points[a].y < points[b].y);
    };
    std::sort(order.begin(), order.end(), before);
    FitRefusal refusal{FitRefusal::Kind::coincident, {}};
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (points[order[i]] == points[order[i - 1]]) {
            refusal.points.push_back(order[i - 1]);
            refusal.points.push_back(order[i]);
        }
    }
    if (refusal.points.empty())
        return std::nullopt;
    std::sort(refusal.points.begin(), refusal.points.end());
    refusal.points.erase(std::unique(refusal.points.begin(), refusal.points.end()),
                         refusal.points.end());
    return refusal;
}

// Every point on the line from the first point to the one farthest from it,
// to within the rounding of the cross products themselves. For three points
// this is the window's own test: the same cross product and tolerance.
bool on_one_line(const std::vector<ProbedPoint>& points) {
    // Precondition: at least two points and none coincident, so that far_distance ends above zero.
    // The farthest point gives the longest baseline.
    const ProbedPoint p0 = points[0];
    std::size_t far = 1;
    double far_distance = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double d = std::hypot(points[i].x - p0.x, points[i].y - p0.y);
        if (d > far_distance) {
            far_distance = d;
            far = i;
        }
    }
    const double ax = points[far].x - p0.x, ay = points[far].y - p0.y;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double bx = points[i].x - p0.x, by = points[i].y - p0.y;
        const double cross = ax * by - ay * bx;
        // The tolerance scales with both lengths. For a = (10, 0) and b = (5, 1e-14), the cross
        // product is 1e-13, below 16·ε·10·5 ≈ 1.78e-13, so b counts as on the line.
        if (std::fabs(cross) > 16 * DBL_EPSILON * far_distance * std::hypot(bx, by))
            return false;
    }
    return true;
}

// The circle through three points as the window's calculation computes it,
// so that three points give its centre and diameter to the last digit. Points
// on one line are refused before this, so the chords always exist.
FittedCircle window_circle(ProbedPoint p1, ProbedPoint p2, ProbedPoint p3) {
    // three_point_centre is empty only when all three y are equal, and such points were refused as
    // collinear. If it ever happens, the NaN fallback gives a NaN centre and radius instead of
    // throwing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto [cx, cy] =
        three_point_centre(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y).value_or(std::pair{nan, nan});
    // The radius is measured from the first point only.
    return {cx, cy, std::sqrt(square(p1.x - cx) + square(p1.y - cy))};
}

struct ArcCover {
    double degrees;
    double widest_gap; // radians
};

ArcCover arc_cover(const std::vector<ProbedPoint>& points, ProbedPoint centre) {
    const double gap = widest_gap(points, centre);
    // Converts the gap to the degrees covered. Points at 0°, 90°, 180° and 270° have a gap of π/2
    // and cover 270°.
    return {360 - gap * 180 / std::numbers::pi, gap};
}

} // namespace

double widest_gap(const std::vector<ProbedPoint>& points, ProbedPoint centre) {
    std::vector<double> angles;
    angles.reserve(points.size());
    for (const ProbedPoint& p : points)
        angles.push_back(std::atan2(p.y - centre.y, p.x - centre.x));
    // atan2 gives angles in (−π, π]. After sorting, the wrap-around gap runs from the last angle
    // to the first plus 2π. For angles −3, 0 and 3, the wrap gap is about 0.283 and the inner gaps
    // are 3, so the result is 3. An empty list would make front() undefined.
    std::sort(angles.begin(), angles.end());
    double gap = angles.front() + 2 * std::numbers::pi - angles.back();
    for (std::size_t i = 1; i < angles.size(); ++i)
        gap = std::max(gap, angles[i] - angles[i - 1]);
    return gap;
}

std::variant<CircleFit, FitRefusal> fit_circle(const std::vector<ProbedPoint>& points) {
    // The refusals come in a fixed order: too few, too large, coincident, then collinear.
    // on_one_line needs at least two points that are not coincident.
    if (points.size() < 3) {
        FitRefusal refusal{FitRefusal::Kind::too_few, {}};
        for (int i = 0; i < int(points.size()); ++i)
            refusal.points.push_back(i);
        return refusal;
    }
    if (auto refusal = too_large(points))
        return *refusal;
    if (auto refusal = coincident(points))
        return *refusal;
    // Built before the test because it also answers a failed least_squares_circle. It names every
    // index, not just some of them.
    FitRefusal collinear{FitRefusal::Kind::collinear, {}};
    for (int i = 0; i < int(points.size()); ++i)
        collinear.points.push_back(i);
    if (on_one_line(points))
        return collinear;

    CircleFit fit;
    // Three points take the window's circle so that its diameter matches the window's. More points
    // take the least-squares circle.
    if (points.size() == 3) {
        fit.least_squares = window_circle(points[0], points[1], points[2]);
    } else if (auto circle = least_squares_circle(points)) {
        fit.least_squares = *circle;
    } else {
        return collinear; // no circle bends enough to tell from the line
    }
    const FittedCircle& c = fit.least_squares;

    fit.deviations.reserve(points.size());
    // Starting at −1 makes the first point the worst until a deviation is strictly larger, so the
    // first of equals wins.
    double worst = -1;
    for (int i = 0; i < int(points.size()); ++i) {
        const double deviation = std::hypot(points[i].x - c.cx, points[i].y - c.cy) - c.r;
        fit.deviations.push_back(deviation);
        if (std::fabs(deviation) > worst) {
            worst = std::fabs(deviation);
            fit.worst_point = i;
        }
    }
    const auto [lowest, highest] =
        std::minmax_element(fit.deviations.begin(), fit.deviations.end());
    fit.roundness_least_squares = *highest - *lowest;
    // The circle passes through all three points, so their deviations are only rounding. The worst
    // point is cleared.
    if (points.size() == 3) {
        fit.roundness_measurable = false;
        fit.worst_point = -1;
    }

    // The arc, the diameter shift and the minimum-zone search all work about the least-squares
    // centre. The widest gap found here is handed on to the minimum-zone search.
    const ArcCover arc = arc_cover(points, {c.cx, c.cy});
    fit.arc_degrees = arc.degrees;
    fit.short_arc = arc.degrees < short_arc_degrees;
    fit.diameter_shift = diameter_shift_per_micrometre(points, {c.cx, c.cy}, c.r);
    fit.minimum_zone = minimum_zone(points, {c.cx, c.cy}, arc.widest_gap);
    return fit;
}

QString refusal_message(const FitRefusal& refusal, const std::vector<int>& row_numbers) {
    QStringList rows;
    for (int i : refusal.points) {
        // Rows outside row_numbers are numbered from 1. With points {0, 4} and row_numbers {12,
        // 13}, the rows read 12 and 5.
        const bool named = std::size_t(i) < row_numbers.size();
        rows.append(QString::number(named ? row_numbers[std::size_t(i)] : i + 1));
    }
    // The first few rows and the count: a file of repeated lines need not be
    // echoed back whole.
    const auto first_rows = [&rows] {
        constexpr qsizetype shown = 6;
        if (rows.size() <= shown)
            return rows.join(QStringLiteral("、")) + QStringLiteral(" 行目");
        return rows.first(shown).join(QStringLiteral("、")) +
               QStringLiteral(" 行目ほか %1 行").arg(rows.size() - shown);
    };
    switch (refusal.kind) {
    case FitRefusal::Kind::too_few:
        // For too_few, points lists every given index, so its size is the number of points.
        return QStringLiteral("円を求めるには3点以上が必要です（点の数: %1）。")
            .arg(refusal.points.size());
    case FitRefusal::Kind::coincident:
        return QStringLiteral("同じ位置の点があります（%1）。\n"
                              "重複した行を削除するか、測定値を確認してください。")
            .arg(first_rows());
    case FitRefusal::Kind::collinear:
        return QStringLiteral("すべての点（%1 行目）が一直線上にあるため、円を計算できません。\n"
                              "測定点を確認してください。")
            .arg(rows.size() > 6 ? rows.first() + QStringLiteral("～") + rows.last()
                                 : rows.join(QStringLiteral("、")));
    case FitRefusal::Kind::too_large:
        return QStringLiteral("値が大きすぎるため、計算できません（%1）。\n"
                              "測定値を確認してください。")
            .arg(first_rows());
    }
    // Reached only for a kind value outside the four enumerators. It gives an empty message.
    return QString();
}

} // namespace varnelo
