// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/three_point_spread.h"

#include "core/fit/fit_uncertainty.h"
#include "core/numeric_text.h"
#include "core/point_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace varnelo {

namespace {

// The centre found from typed points carries their rounding: a semicircle
// exactly is not taken for less than one by the last bits of an angle.
constexpr double semicircle_slack_degrees = 1e-6;

} // namespace

std::optional<ThreePointSpread> three_point_spread(const MeasurementInput& input) {
    if (compute_circle(input).kind != CalculationOutcome::Kind::computed)
        return std::nullopt;
    std::array<ProbedPoint, 3> points;
    const QString* texts[] = {&input.x1, &input.y1, &input.x2, &input.y2, &input.x3, &input.y3};
    for (size_t i = 0; i < 3; ++i) {
        const auto x = parse_numeric_text(*texts[2 * i]);
        const auto y = parse_numeric_text(*texts[2 * i + 1]);
        if (!x || !y)
            return std::nullopt;
        points[i] = {*x, *y};
    }
    const auto centre = three_point_centre(points[0].x, points[0].y, points[1].x, points[1].y,
                                           points[2].x, points[2].y);
    if (!centre)
        return std::nullopt;
    const ProbedPoint c{centre->first, centre->second};
    const double radius = std::hypot(points[0].x - c.x, points[0].y - c.y);

    std::array<double, 3> angles;
    for (size_t i = 0; i < 3; ++i)
        angles[i] = std::atan2(points[i].y - c.y, points[i].x - c.x) * 180 / std::numbers::pi;
    std::sort(angles.begin(), angles.end());
    const double largest_gap =
        std::max({angles[1] - angles[0], angles[2] - angles[1], 360 - (angles[2] - angles[0])});

    const double shift_mm = diameter_shift_per_micrometre(
        std::vector<ProbedPoint>(points.begin(), points.end()), c, radius);
    ThreePointSpread spread;
    spread.largest_gap_degrees = largest_gap;
    spread.less_than_half = largest_gap > 180 + semicircle_slack_degrees;
    // Millimetres per micrometre, as micrometres per micrometre.
    spread.diameter_shift_per_micrometre = shift_mm * 1000;
    return spread;
}

} // namespace varnelo
