// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/circle_fit.h"
#include "core/point_list.h"

#include <cmath>
#include <optional>
#include <vector>

namespace varnelo {

inline double distance_between(ProbedPoint a, ProbedPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The circle through three points; nothing when they lie on one line. Formed
// about the first point, so that only differences of coordinates are squared.
inline std::optional<FittedCircle> circle_through(ProbedPoint a, ProbedPoint b, ProbedPoint c) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double twice_area = 2 * (bx * cy - by * cx);
    if (twice_area == 0)
        return std::nullopt;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / twice_area, uy = (bx * c2 - cx * b2) / twice_area;
    if (!std::isfinite(ux) || !std::isfinite(uy))
        return std::nullopt;
    return FittedCircle{a.x + ux, a.y + uy, std::hypot(ux, uy)};
}

// The points about their mean, for arithmetic that keeps the digits of their
// differences; `mean` is added back to every centre found.
struct CentredPoints {
    std::vector<ProbedPoint> points;
    ProbedPoint mean;
    double extent = 0; // the largest distance from the mean
};

// The mean and the extent that centred() gives, without the copy: the same
// sums in the same order, so the same doubles.
struct PointsSpread {
    ProbedPoint mean;
    double extent = 0;
};

inline PointsSpread spread_of(const std::vector<ProbedPoint>& points) {
    PointsSpread result;
    for (const ProbedPoint& p : points)
        result.mean.x += p.x, result.mean.y += p.y;
    if (!points.empty())
        result.mean.x /= double(points.size()), result.mean.y /= double(points.size());
    for (const ProbedPoint& p : points)
        result.extent =
            std::max(result.extent, std::hypot(p.x - result.mean.x, p.y - result.mean.y));
    return result;
}

inline CentredPoints centred(const std::vector<ProbedPoint>& points) {
    CentredPoints result;
    for (const ProbedPoint& p : points)
        result.mean.x += p.x, result.mean.y += p.y;
    if (!points.empty())
        result.mean.x /= double(points.size()), result.mean.y /= double(points.size());
    result.points.reserve(points.size());
    for (const ProbedPoint& p : points) {
        result.points.push_back({p.x - result.mean.x, p.y - result.mean.y});
        result.extent =
            std::max(result.extent, std::hypot(result.points.back().x, result.points.back().y));
    }
    return result;
}

} // namespace varnelo
