// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/three_point_spread.h"

#include "core/fit/circle_fit.h"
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
    const CalculationOutcome outcome = compute_circle(input);
    if (outcome.kind != CalculationOutcome::Kind::computed)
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
    // The window's own centre, as it shows it.
    const ProbedPoint c{outcome.result.cx, outcome.result.cy};
    const double radius = std::hypot(points[0].x - c.x, points[0].y - c.y);
    const std::vector<ProbedPoint> three(points.begin(), points.end());
    const double largest_gap = widest_gap(three, c) * 180 / std::numbers::pi;
    const double shift_mm = diameter_shift_per_micrometre(three, c, radius);
    ThreePointSpread spread;
    spread.largest_gap_degrees = largest_gap;
    spread.less_than_half = largest_gap > 180 + semicircle_slack_degrees;
    // Millimetres per micrometre, as micrometres per micrometre.
    spread.diameter_shift_per_micrometre = shift_mm * 1000;
    return spread;
}

} // namespace varnelo
