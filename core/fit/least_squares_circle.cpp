// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// For a fixed centre the best radius is the mean distance of the points, so
// the fit searches the centre alone: Gauss–Newton on the distances' spread.
// That sum can have more than one valley: on a short arc, a few points, or
// a stray point far from the rest, a circle bending the other way or one
// that passes near the stray point each have their own. Gauss–Newton settles
// in the valley it starts in, so besides the algebraic circle the fit starts
// from the circles through well-spread triples of the points and keeps the
// lowest sum found.
#include "core/fit/least_squares_circle.h"

#include "core/circle_calc.h"
#include "core/fit/shifted_points.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <utility>

namespace varnelo {

namespace {

// A centre further out than this many times the points' extent draws an
// arc the coordinates cannot tell from a straight line.
constexpr double farthest_centre = 1e6;

// Always search from every start up to this many points; beyond, only when
// the first fit sees the points on less than half the circle, and from
// fewer triples.
constexpr std::size_t few_points = 64;

double distance(ProbedPoint p, ProbedPoint c) {
    return std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y));
}

// The algebraic (Kåsa) circle: a start only, as it is biased towards small
// circles on short arcs.
ProbedPoint algebraic_centre(const ShiftedPoints& q) {
    double suu = 0, suv = 0, svv = 0, su3 = 0, sv3 = 0, suvv = 0, svuu = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const ProbedPoint p = q[i];
        suu += p.x * p.x, suv += p.x * p.y, svv += p.y * p.y;
        su3 += p.x * p.x * p.x, sv3 += p.y * p.y * p.y;
        suvv += p.x * p.y * p.y, svuu += p.y * p.x * p.x;
    }
    const double det = suu * svv - suv * suv;
    const double bu = (su3 + suvv) / 2, bv = (sv3 + svuu) / 2;
    return {(bu * svv - bv * suv) / det, (suu * bv - suv * bu) / det};
}

// Sum of squared distances from the best circle about `c`. Two passes: the
// sum of squares less the square of the sum would cancel away the digits of
// a fine form.
double orthogonal_cost(const ShiftedPoints& q, ProbedPoint c) {
    double mean = 0;
    for (std::size_t i = 0; i < q.size(); ++i)
        mean += distance(q[i], c);
    mean /= double(q.size());
    double sum = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const double e = distance(q[i], c) - mean;
        sum += e * e;
    }
    return sum;
}

// The Gauss–Newton step for the centre: the residuals are d_i − mean(d),
// their derivatives mean(u) − u_i, u_i the unit vector from the centre to
// point i.
ProbedPoint gauss_newton_step(const ShiftedPoints& q, ProbedPoint c) {
    const double n = double(q.size());
    double mu = 0, mv = 0, md = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const ProbedPoint p = q[i];
        const double d = distance(p, c);
        mu += d > 0 ? (p.x - c.x) / d : 0, mv += d > 0 ? (p.y - c.y) / d : 0, md += d;
    }
    mu /= n, mv /= n, md /= n;
    double a11 = 0, a12 = 0, a22 = 0, g1 = 0, g2 = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const ProbedPoint p = q[i];
        const double d = distance(p, c);
        const double j1 = mu - (d > 0 ? (p.x - c.x) / d : 0);
        const double j2 = mv - (d > 0 ? (p.y - c.y) / d : 0);
        const double e = d - md;
        a11 += j1 * j1, a12 += j1 * j2, a22 += j2 * j2, g1 += j1 * e, g2 += j2 * e;
    }
    const double det = a11 * a22 - a12 * a12;
    return {-(g1 * a22 - g2 * a12) / det, -(a11 * g2 - a12 * g1) / det};
}

struct Valley {
    ProbedPoint centre;
    double cost;
};

// Gauss–Newton from `c`, each step shortened until the cost falls. It ends
// when the full step is below the resolution of the coordinates or no
// shortened step lowers the cost any more: the valley's floor to rounding.
// `reach`: a centre this far out is a straight line, and the walk ends.
Valley descend(const ShiftedPoints& q, ProbedPoint c, double scale, double reach) {
    double cost = orthogonal_cost(q, c);
    for (int iteration = 0; iteration < 200 && std::hypot(c.x, c.y) <= reach; ++iteration) {
        ProbedPoint step = gauss_newton_step(q, c);
        if (!std::isfinite(step.x) || !std::isfinite(step.y))
            break;
        if (std::hypot(step.x, step.y) <= 4 * DBL_EPSILON * std::max(scale, std::hypot(c.x, c.y))) {
            const ProbedPoint last{c.x + step.x, c.y + step.y};
            return {last, orthogonal_cost(q, last)};
        }
        bool lowered = false;
        for (int halving = 0; halving < 60 && !lowered; ++halving) {
            const ProbedPoint next{c.x + step.x, c.y + step.y};
            const double next_cost = orthogonal_cost(q, next);
            if (next_cost < cost) {
                c = next, cost = next_cost, lowered = true;
            } else {
                step.x /= 2, step.y /= 2;
            }
        }
        if (!lowered)
            break;
    }
    return {c, cost};
}

// Up to `count` points spread evenly over the points' order along the
// direction in which they extend furthest, the two ends included.
std::vector<std::size_t> spread_points(const ShiftedPoints& q, std::size_t count) {
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const ProbedPoint p = q[i];
        sxx += p.x * p.x, sxy += p.x * p.y, syy += p.y * p.y;
    }
    const double angle = std::atan2(2 * sxy, sxx - syy) / 2;
    const double ux = std::cos(angle), uy = std::sin(angle);
    std::vector<std::pair<double, std::size_t>> along;
    along.reserve(q.size());
    for (std::size_t i = 0; i < q.size(); ++i)
        along.push_back({q[i].x * ux + q[i].y * uy, i});
    std::vector<std::size_t> chosen;
    if (q.size() <= count) {
        for (const auto& a : along)
            chosen.push_back(a.second);
        return chosen;
    }
    std::sort(along.begin(), along.end());
    for (std::size_t k = 0; k < count; ++k)
        chosen.push_back(along[k * (q.size() - 1) / (count - 1)].second);
    return chosen;
}

// The centres of the circles through every triple of `chosen`, where the
// three are not on one line.
std::vector<ProbedPoint> triple_centres(const ShiftedPoints& q,
                                        const std::vector<std::size_t>& chosen) {
    std::vector<ProbedPoint> centres;
    for (std::size_t a = 0; a < chosen.size(); ++a)
        for (std::size_t b = a + 1; b < chosen.size(); ++b)
            for (std::size_t c = b + 1; c < chosen.size(); ++c) {
                const ProbedPoint p1 = q[chosen[a]], p2 = q[chosen[b]], p3 = q[chosen[c]];
                if (const auto centre = three_point_centre(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y))
                    if (std::isfinite(centre->first) && std::isfinite(centre->second))
                        centres.push_back({centre->first, centre->second});
            }
    return centres;
}

} // namespace

std::optional<FittedCircle> least_squares_circle(const std::vector<ProbedPoint>& points) {
    ProbedPoint mean{0, 0};
    for (const ProbedPoint& p : points)
        mean.x += p.x, mean.y += p.y;
    mean.x /= double(points.size()), mean.y /= double(points.size());
    const ShiftedPoints q(points, mean);
    double extent = 0;
    for (std::size_t i = 0; i < q.size(); ++i)
        extent = std::max(extent, std::hypot(q[i].x, q[i].y));
    const double reach = farthest_centre * extent;

    ProbedPoint start = algebraic_centre(q);
    if (!std::isfinite(start.x) || !std::isfinite(start.y))
        start = {0, 0};
    Valley best = descend(q, start, extent, reach);

    const bool few = q.size() <= few_points;
    if (few || !std::isfinite(best.cost) ||
        widest_gap(points, {best.centre.x + mean.x, best.centre.y + mean.y}) > std::numbers::pi) {
        // Every start is descended for a few points; for many, the starts
        // whose own cost is lowest, as each descent reads every point.
        std::vector<ProbedPoint> starts = triple_centres(q, spread_points(q, few ? 12 : 6));
        if (!few) {
            std::vector<std::pair<double, ProbedPoint>> ranked;
            for (const ProbedPoint& s : starts)
                ranked.push_back({orthogonal_cost(q, s), s});
            std::sort(ranked.begin(), ranked.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            starts.clear();
            for (std::size_t k = 0; k < ranked.size() && k < 3; ++k)
                starts.push_back(ranked[k].second);
        }
        for (const ProbedPoint& s : starts) {
            const Valley valley = descend(q, s, extent, reach);
            // Another floor of the same valley differs from the first only
            // by rounding: a valley must be lower by more to be another.
            if (valley.cost < best.cost * (1 - 1e-9) || !std::isfinite(best.cost))
                best = valley;
        }
    }
    const ProbedPoint c = best.centre;
    if (!std::isfinite(best.cost) || !(std::hypot(c.x, c.y) <= reach))
        return std::nullopt;
    double r = 0;
    for (std::size_t i = 0; i < q.size(); ++i)
        r += distance(q[i], c);
    return FittedCircle{c.x + mean.x, c.y + mean.y, r / double(q.size())};
}

} // namespace varnelo
