// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/mating_circles.h"

#include "core/fit/circle_through.h"
#include "core/fit/shifted_points.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <numeric>
#include <random>

namespace varnelo {

namespace {

FittedCircle across(ProbedPoint a, ProbedPoint b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, distance_between(a, b) / 2};
}

// Three points that every circle through two of them fails to hold: the
// circle through all three, or, where rounding put them on one line, the
// circle across the two farthest apart.
FittedCircle enclosing_three(ProbedPoint a, ProbedPoint b, ProbedPoint c) {
    if (std::optional<FittedCircle> circle = circle_through(a, b, c)) {
        // The largest of the three distances, so that each lies on or inside.
        circle->r = std::max({distance_between(a, {circle->cx, circle->cy}),
                              distance_between(b, {circle->cx, circle->cy}),
                              distance_between(c, {circle->cx, circle->cy})});
        return *circle;
    }
    FittedCircle widest = across(a, b);
    for (const FittedCircle& other : {across(a, c), across(b, c)})
        if (other.r > widest.r)
            widest = other;
    return widest;
}

} // namespace

// Welzl's incremental construction: each point outside the circle so far
// lies on the boundary of the smallest circle holding the points up to it,
// which is then built with that point (and, a level down, two) fixed. In a
// shuffled order a point falls outside rarely enough that the whole takes
// linear time on average. The order is shuffled with a fixed seed, so that a
// set always gives the same digits.
FittedCircle minimum_circumscribed_circle(const std::vector<ProbedPoint>& points) {
    if (points.empty())
        return {};
    // About their mean, read through a view in a shuffled order of their
    // indices: a quarter of the memory of a shuffled copy, and the same
    // order, as the shuffle's swaps depend on the count alone.
    const PointsSpread spread = spread_of(points);
    const ShiftedPoints shifted(points, spread.mean);
    std::vector<std::uint32_t> order(points.size()); // fewer than 2³² in any memory
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    std::shuffle(order.begin(), order.end(), std::mt19937(20261214));
    const auto q = [&](std::size_t i) { return shifted[order[i]]; };
    // A point counts as inside within the rounding of its distance.
    const double rounding = 16 * DBL_EPSILON * spread.extent;
    const auto outside = [rounding](ProbedPoint p, const FittedCircle& c) {
        return distance_between(p, {c.cx, c.cy}) > c.r + rounding;
    };
    FittedCircle circle{q(0).x, q(0).y, 0};
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (!outside(q(i), circle))
            continue;
        circle = {q(i).x, q(i).y, 0};
        for (std::size_t j = 0; j < i; ++j) {
            if (!outside(q(j), circle))
                continue;
            circle = across(q(i), q(j));
            for (std::size_t k = 0; k < j; ++k) {
                if (outside(q(k), circle))
                    circle = enclosing_three(q(i), q(j), q(k));
            }
        }
    }
    circle.cx += spread.mean.x;
    circle.cy += spread.mean.y;
    return circle;
}

double peak_to_valley(const std::vector<ProbedPoint>& points, const FittedCircle& reference) {
    if (points.empty())
        return 0;
    double lowest = INFINITY, highest = -INFINITY;
    for (const ProbedPoint& p : points) {
        const double d = distance_between(p, {reference.cx, reference.cy});
        lowest = std::min(lowest, d), highest = std::max(highest, d);
    }
    return highest - lowest;
}

} // namespace varnelo
