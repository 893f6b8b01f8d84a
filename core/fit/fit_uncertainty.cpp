// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/fit_uncertainty.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace varnelo {

namespace {

struct Vector {
    double x = 0, y = 0;
};

// The unit vector from the centre to p; a point on the centre has none and
// counts as (0, 0).
Vector direction(ProbedPoint p, ProbedPoint centre) {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    const double d = std::hypot(dx, dy);
    if (!(d > 0))
        return {};
    return {dx / d, dy / d};
}

// The geometric fit linearised about a circle. A residual |p − c| − r moves
// by −u·dc − dr (u the unit vector from the centre to p), so the normal
// matrix is the sum of g gᵀ over the points, g = (u, 1). Eliminating the
// radius leaves for the centre the scatter S of the directions about their
// mean ū; then, with A the normal matrix,
//   A⁻¹ = [ S⁻¹       −S⁻¹ū         ]
//         [ −ūᵀS⁻¹    1/n + ūᵀS⁻¹ū  ].
// The scatter is summed about the mean in a frame turned to the mean
// direction: on a short arc the directions differ in their last digits, and
// their sums of squares formed directly would lose them.
struct Linearised {
    double n = 0;
    Vector axis{1, 0};                // the frame's first axis: the mean direction
    Vector mean;                      // ū in that frame
    double ixx = 0, ixy = 0, iyy = 0; // S⁻¹ in that frame

    Vector in_frame(Vector u) const {
        return {u.x * axis.x + u.y * axis.y, -u.x * axis.y + u.y * axis.x};
    }
    // The radius's response to a unit change of the residual of a point with
    // direction u (in the frame): the last row of A⁻¹ times (u, 1).
    double radius_response(Vector u) const {
        const double dx = u.x - mean.x, dy = u.y - mean.y;
        return 1 / n - (mean.x * (ixx * dx + ixy * dy) + mean.y * (ixy * dx + iyy * dy));
    }
    // 1/n + ūᵀS⁻¹ū: the radius's own entry of A⁻¹.
    double radius_entry() const {
        return 1 / n + mean.x * (ixx * mean.x + ixy * mean.y) +
               mean.y * (ixy * mean.x + iyy * mean.y);
    }
};

// Nothing when the directions do not determine a centre (fewer than three
// points, or all on one line through it).
std::optional<Linearised> linearise(const std::vector<ProbedPoint>& points, ProbedPoint centre) {
    if (points.size() < 3)
        return std::nullopt;
    Linearised l;
    l.n = double(points.size());
    Vector sum;
    for (const ProbedPoint& p : points) {
        const Vector u = direction(p, centre);
        sum.x += u.x, sum.y += u.y;
    }
    const double length = std::hypot(sum.x, sum.y);
    if (length > 0)
        l.axis = {sum.x / length, sum.y / length};
    l.mean = {length / l.n, 0};
    double sxx = 0, sxy = 0, syy = 0;
    for (const ProbedPoint& p : points) {
        const Vector u = l.in_frame(direction(p, centre));
        const double dx = u.x - l.mean.x, dy = u.y - l.mean.y;
        sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
    }
    const double det = sxx * syy - sxy * sxy;
    if (!(det > 0) || !std::isfinite(det))
        return std::nullopt;
    l.ixx = syy / det, l.ixy = -sxy / det, l.iyy = sxx / det;
    if (!std::isfinite(l.ixx) || !std::isfinite(l.ixy) || !std::isfinite(l.iyy))
        return std::nullopt;
    return l;
}

constexpr double micrometre = 0.001; // mm

} // namespace

double diameter_shift_per_micrometre(const std::vector<ProbedPoint>& points, ProbedPoint centre,
                                     double radius) {
    if (!(radius > 0))
        return INFINITY;
    const std::optional<Linearised> l = linearise(points, centre);
    if (!l)
        return INFINITY;
    // Moving a point by δ along its direction moves its residual by δ.
    double largest = 0;
    for (const ProbedPoint& p : points)
        largest =
            std::max(largest, std::fabs(l->radius_response(l->in_frame(direction(p, centre)))));
    return 2 * largest * micrometre;
}

std::optional<FitUncertainty> least_squares_uncertainty(const std::vector<ProbedPoint>& points,
                                                        ProbedPoint centre, double radius) {
    if (points.size() < 4 || !(radius > 0))
        return std::nullopt;
    const std::optional<Linearised> l = linearise(points, centre);
    if (!l)
        return std::nullopt;
    double squares = 0;
    for (const ProbedPoint& p : points) {
        const double residual = std::hypot(p.x - centre.x, p.y - centre.y) - radius;
        squares += residual * residual;
    }
    const double variance = squares / (l->n - 3);
    // The centre's covariance σ²S⁻¹ is in the frame; turned back to x and y.
    const double ax = l->axis.x, ay = l->axis.y;
    const double xx = ax * ax * l->ixx - 2 * ax * ay * l->ixy + ay * ay * l->iyy;
    const double yy = ay * ay * l->ixx + 2 * ax * ay * l->ixy + ax * ax * l->iyy;
    FitUncertainty u;
    u.x = std::sqrt(variance * std::max(xx, 0.0));
    u.y = std::sqrt(variance * std::max(yy, 0.0));
    u.diameter = 2 * std::sqrt(variance * std::max(l->radius_entry(), 0.0));
    if (!std::isfinite(u.x) || !std::isfinite(u.y) || !std::isfinite(u.diameter))
        return std::nullopt;
    return u;
}

} // namespace varnelo
