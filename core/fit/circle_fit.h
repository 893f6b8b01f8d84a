// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/circle_fit_zone.h"
#include "core/point_list.h"

#include <QString>

#include <variant>
#include <vector>

namespace varnelo {

struct FittedCircle {
    double cx = 0, cy = 0, r = 0;
};

// The fit of a circle to the traced points (the path of the tip's centre;
// no tip correction here).
struct CircleFit {
    // The circle minimising the sum of squared orthogonal distances. For
    // exactly three points, the circle through them computed as the window's
    // calculation does (same centre and radius, to the last bit).
    FittedCircle least_squares;
    // Each point's distance from the least-squares centre minus its radius:
    // positive outside the circle.
    std::vector<double> deviations;
    // Largest minus smallest deviation.
    double roundness_least_squares = 0;
    MinimumZone minimum_zone;
    // The arc the points cover as seen from the least-squares centre: 360°
    // minus the widest angular gap between neighbouring points.
    double arc_degrees = 0;
    // Less than 90° covered: the diameter is poorly determined.
    bool short_arc = false;
    // How far, in millimetres, moving one point by one micrometre towards or
    // away from the centre can move the diameter (the worst point's):
    // diameter_shift_per_micrometre().
    double diameter_shift = 0;
    // The point with the largest absolute deviation (the first of equals);
    // -1 for exactly three points.
    int worst_point = 0;
    // False for exactly three points: their circle passes through each, so
    // both roundness figures are 0 whatever the form, and no point is worst.
    bool roundness_measurable = true;
};

// Why the points give no circle. `points` are indices into the list given to
// fit_circle, in increasing order.
struct FitRefusal {
    enum class Kind {
        too_few,    // fewer than three points
        coincident, // `points` holds every point that shares its place with another
        collinear,  // every point lies on one straight line
        too_large,  // a coordinate so large that the arithmetic overflows
    };
    Kind kind = Kind::too_few;
    std::vector<int> points;
};

constexpr double short_arc_degrees = 90;

// The widest angle, in radians, between neighbouring points as seen from
// `centre`: over π, the points lie on less than half the circle about it.
// Needs one point at least.
double widest_gap(const std::vector<ProbedPoint>& points, ProbedPoint centre);

std::variant<CircleFit, FitRefusal> fit_circle(const std::vector<ProbedPoint>& points);

// The operator's message for a refusal. `row_numbers[i]` is how point i is
// named (a table row or a file line); empty: numbered from 1.
QString refusal_message(const FitRefusal& refusal, const std::vector<int>& row_numbers = {});

} // namespace varnelo
