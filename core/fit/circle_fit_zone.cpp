// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The minimum zone: the centre c that minimises
//     S(c) = R(c) − r(c),  R = max_i |p_i − c|,  r = min_i |p_i − c|.
//
// Where the minimum can lie. R is the largest of the distances d_o and −r the
// largest of the −d_i, each smooth away from its point, so at a local minimum
// 0 lies in the sum of the convex hulls of their gradients: the hull of the
// unit vectors u_o towards the farthest points meets the hull of the unit
// vectors u_i towards the nearest ones. Unit vectors lie on the unit circle,
// so a hull of one or three of them meets another hull only where a vector
// of one equals a vector of the other (a nearest and a farthest point on one
// ray from c); in every other case the minimum touches at least two farthest
// and two nearest points, two of each with directions alternating round the
// circle, and c lies on both perpendicular bisectors. The search below tries those centres and,
// for the ray case, every centre equidistant from three points. An
// exhaustive search over all of them is exact but takes O(n^5); the search
// below finds the same centre in milliseconds for 10,000 points.
//
// Where to look. Let c0 be the least-squares centre, S0 = S(c0), r0 and R0
// the least and largest distance from c0, and g the widest angle between
// neighbouring points seen from c0. The minimum has S ≤ S0, so it lies where
// S ≤ S0; two bounds each give a disc about c0 outside which S > S0, and the
// search takes the smaller.
//
// Near: when g < 180°, every direction has a point within g/2 of it; with
// κ = cos(g/2), for c = c0 + t·u (|u| = 1)
//     R(c) ≥ sqrt(t² + 2·t·r0·κ + r0²)                     (a point behind c0)
//     r(c) ≤ max over ρ in {r0, R0} of sqrt(t² − 2·t·ρ·κ + ρ²)  (one ahead)
// and the difference L(t) of the two bounds increases with t (its first
// term grows faster than either second one), so S > S0 once L(t) > S0: a
// disc of about S0/κ, tiny for a roundness measurement.
//
// Far, for any g: write a point as p = c0 + q and let s = q·u. For t > R0,
//     t − s ≤ |p − c| = sqrt((t − s)² + |q|² − s²) ≤ t − s + R0²/(2·(t − R0)),
// so R(c) ≥ t − min s and r(c) ≤ t − max s + R0²/(2·(t − R0)): S(c) is at
// least the points' width across u less R0²/(2·(t − R0)). With W the least
// width over all directions (the points' straightness), S > S0 for
//     t > R0 + R0²/(2·(W − S0))   whenever W > S0.
// On a short arc, where the first bound does not hold, this is the one. Only
// points lying within a straight band no wider than their roundness (W ≤ S0)
// have no such disc: centres far away do nearly as well as any. Up to 40
// such points every candidate centre is tried; for more, the search reaches
// a million radii, beyond which the far bound leaves the zone at most
// R0/2,000,000 to gain; either way a zone that may not be the least is said
// to be so.
//
// How to look: branch and bound over squares of that disc. For a square
// about b and c = b + v in it, |p − c|² − |p' − c|² is linear in v, so it
// falls short of its value at b by at most 2·|p − p'|₁·h (h the half side,
// |·|₁ the sum of the coordinates' magnitudes); and S = (R² − r²)/(R + r)
// with R + r ≤ R(b) + r(b) + 2δ (δ the half diagonal). Taking p and p' the
// farthest and the nearest point from b bounds S from below over the whole
// square; where the points are seen in nearly one direction, as on a short
// arc or from far away, this is far closer than the plain S(b) − 2δ (each
// distance changes by at most δ), which is kept as well. A square whose bound
// reaches the best S found is dropped. Within a square only points that can
// be farther than the farthest from b somewhere in it can be farthest, by
// the same linear argument, and likewise for the nearest; the lists shrink
// with the squares and pass to their quarters. The farthest point from any
// centre is a corner of the points' convex hull, so the first list holds
// only those. Once both lists are short, every centre of the kinds above
// formed from them and lying in the square is evaluated exactly: if the
// minimum lies in the square, its touching points are in the lists, so it is
// among them. Squares that reach the resolution of the coordinates (ties
// below rounding, as for points exactly on a circle) stop there; their
// centres have been evaluated.

#include "core/fit/circle_fit_zone.h"

#include "core/fit/shifted_points.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>
#include <queue>

namespace varnelo {

namespace {

double distance(ProbedPoint a, ProbedPoint b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// How far from the least-squares centre, in its largest radius, a bound on
// where the minimum lies is used at all: past a million radii the points are
// too scattered for a round form, and the distances from such centres have
// lost the digits that tell one from another.
constexpr double farthest_reach = 1e6;

// Lists at most this long are searched exhaustively.
constexpr std::size_t short_list = 8;

// Points nearly straight, where no disc is proven to hold the minimum, are
// searched exhaustively up to this many: O(n^5), some 30 ms at 40.
constexpr std::size_t searched_everywhere = 40;

struct Square {
    ProbedPoint centre;
    double half_side = 0;
    double lower_bound = 0;
    std::vector<int> outer, inner; // the points that can be farthest, nearest
};

class ZoneSearch {
  public:
    // `resolution` is the rounding of distances of about `scale`.
    ZoneSearch(const ShiftedPoints& points, double resolution, double scale)
        : points_(points), resolution_(resolution), scale_(scale) {}

    // S at c over all points.
    double separation(ProbedPoint c) const {
        double lo = INFINITY, hi = 0;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const double d = distance(points_[i], c);
            lo = std::min(lo, d), hi = std::max(hi, d);
        }
        return hi - lo;
    }

    void offer(ProbedPoint c, double s) {
        if (s < best_) {
            best_ = s;
            best_centre_ = c;
        }
    }

    // `outer` holds every point that can be the farthest from a centre.
    void search(ProbedPoint centre, double half_side, const std::vector<int>& outer) {
        std::vector<int> all(points_.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        offer(centre, separation(centre));
        const auto order = [](const Square& a, const Square& b) {
            return a.lower_bound > b.lower_bound;
        };
        std::priority_queue<Square, std::vector<Square>, decltype(order)> open(order);
        if (auto root = examine(centre, half_side, outer, all))
            open.push(std::move(*root));
        while (!open.empty()) {
            Square s = open.top();
            open.pop();
            if (s.lower_bound >= best_)
                break; // every square left is bounded by at least this
            const double h = s.half_side / 2;
            for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                const ProbedPoint c{s.centre.x + dx * h, s.centre.y + dy * h};
                if (auto child = examine(c, h, s.outer, s.inner))
                    open.push(std::move(*child));
            }
        }
    }

    // Every centre of the kinds that can be the minimum, formed from the
    // points that can be farthest (`outer`) and from all points as the
    // nearest: exact wherever the minimum lies, in O(n^5).
    void search_everywhere(const std::vector<int>& outer) {
        std::vector<int> all(points_.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        offer({0, 0}, separation({0, 0}));
        search_exhaustively(Square{{0, 0}, INFINITY, 0, outer, all});
    }

    ProbedPoint best_centre() const { return best_centre_; }
    double best() const { return best_; }

  private:
    // Evaluates the square's centre, narrows the lists, and either settles
    // the square (dropped, or searched exhaustively) or hands it back to be
    // divided.
    std::optional<Square> examine(ProbedPoint c, double half_side, const std::vector<int>& outer,
                                  const std::vector<int>& inner) {
        const double delta = half_side * std::numbers::sqrt2;
        double hi = 0, lo = INFINITY;
        int far = outer.front(), near = inner.front();
        for (int i : outer) {
            const double d = distance(points_[i], c);
            if (d > hi)
                hi = d, far = i;
        }
        for (int i : inner) {
            const double d = distance(points_[i], c);
            if (d < lo)
                lo = d, near = i;
        }
        offer(c, hi - lo);
        // How much |p − c|² − |p' − c|² can fall short of its value at the
        // centre anywhere in the square.
        const auto shortfall = [&](int p, int q) {
            const ProbedPoint a = points_[p], b = points_[q];
            return 2 * half_side * (std::fabs(a.x - b.x) + std::fabs(a.y - b.y));
        };
        const double squares_apart = (hi - lo) * (hi + lo) - shortfall(far, near);
        Square square{c,
                      half_side,
                      std::max(hi - lo - 2 * delta, squares_apart / (hi + lo + 2 * delta)),
                      {},
                      {}};
        if (square.lower_bound >= best_)
            return std::nullopt;
        // Squares of distances compared a rounding apart still count.
        const double slack = resolution_ * (hi + lo);
        for (int i : outer) {
            const double d = distance(points_[i], c);
            if (d >= hi - 2 * delta && (d - hi) * (d + hi) + shortfall(i, far) >= -slack)
                square.outer.push_back(i);
        }
        for (int i : inner) {
            const double d = distance(points_[i], c);
            if (d <= lo + 2 * delta && (d - lo) * (d + lo) - shortfall(i, near) <= slack)
                square.inner.push_back(i);
        }
        if (square.outer.size() <= short_list && square.inner.size() <= short_list) {
            search_exhaustively(square);
            return std::nullopt;
        }
        // Distances about c are rounded to its size as well as the points'.
        if (delta <= resolution_ * (1 + std::hypot(c.x, c.y) / scale_))
            return std::nullopt;
        return square;
    }

    void try_centre(const Square& s, std::optional<ProbedPoint> c) {
        // A centre on the square's edge computed a rounding outside it still
        // counts; every candidate is checked against all points anyway.
        const double slack = s.half_side * 1e-9 + resolution_;
        if (!c || std::fabs(c->x - s.centre.x) > s.half_side + slack ||
            std::fabs(c->y - s.centre.y) > s.half_side + slack)
            return;
        double hi = 0, lo = INFINITY;
        for (int i : s.outer)
            hi = std::max(hi, distance(points_[i], *c));
        for (int i : s.inner)
            lo = std::min(lo, distance(points_[i], *c));
        if (hi - lo < best_)
            offer(*c, separation(*c));
    }

    void search_exhaustively(const Square& s) {
        const auto& o = s.outer;
        const auto& in = s.inner;
        for (std::size_t a = 0; a < o.size(); ++a) {
            for (std::size_t b = a + 1; b < o.size(); ++b) {
                for (std::size_t k = 0; k < in.size(); ++k) {
                    for (std::size_t l = k + 1; l < in.size(); ++l)
                        try_centre(s, bisectors_meet(o[a], o[b], in[k], in[l]));
                }
                for (std::size_t k = b + 1; k < o.size(); ++k)
                    try_centre(s, circumcentre(o[a], o[b], o[k]));
            }
        }
        for (std::size_t a = 0; a < in.size(); ++a) {
            for (std::size_t b = a + 1; b < in.size(); ++b) {
                for (std::size_t k = b + 1; k < in.size(); ++k)
                    try_centre(s, circumcentre(in[a], in[b], in[k]));
            }
        }
    }

    // The point equidistant from a and b and from c and e: the meeting of
    // 2·x·(b − a) = |b|² − |a|² and 2·x·(e − c) = |e|² − |c|².
    std::optional<ProbedPoint> bisectors_meet(int a, int b, int c, int e) const {
        const ProbedPoint pa = points_[a], pb = points_[b], pc = points_[c], pe = points_[e];
        const double a11 = 2 * (pb.x - pa.x), a12 = 2 * (pb.y - pa.y);
        const double a21 = 2 * (pe.x - pc.x), a22 = 2 * (pe.y - pc.y);
        const double r1 = (pb.x - pa.x) * (pb.x + pa.x) + (pb.y - pa.y) * (pb.y + pa.y);
        const double r2 = (pe.x - pc.x) * (pe.x + pc.x) + (pe.y - pc.y) * (pe.y + pc.y);
        const double det = a11 * a22 - a12 * a21;
        if (det == 0)
            return std::nullopt;
        return ProbedPoint{(r1 * a22 - r2 * a12) / det, (a11 * r2 - a21 * r1) / det};
    }

    std::optional<ProbedPoint> circumcentre(int a, int b, int c) const {
        return bisectors_meet(a, b, b, c);
    }

    const ShiftedPoints& points_;
    double resolution_;
    double scale_;
    double best_ = INFINITY;
    ProbedPoint best_centre_;
};

double cross(ProbedPoint o, ProbedPoint a, ProbedPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The corners of the points' convex hull, anticlockwise (Andrew's monotone
// chain); points on an edge between two corners are left out.
std::vector<int> convex_hull(const ShiftedPoints& p) {
    std::vector<int> order(p.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&p](int a, int b) {
        return p[a].x < p[b].x || (p[a].x == p[b].x && p[a].y < p[b].y);
    });
    // Grown as corners are found: a hull has few corners unless the points
    // lie exactly on a circle.
    std::vector<int> hull;
    const auto add = [&](int i, std::size_t keep) {
        while (hull.size() >= keep && cross(p[hull[hull.size() - 2]], p[hull.back()], p[i]) <= 0)
            hull.pop_back();
        hull.push_back(i);
    };
    for (int i : order)
        add(i, 2);
    const std::size_t lower = hull.size() + 1;
    for (std::size_t i = order.size() - 1; i-- > 0;)
        add(order[i], lower);
    hull.pop_back(); // the last is the first again
    hull.shrink_to_fit();
    return hull;
}

// The least width of the points across any direction. At the least width
// one side of the hull lies on one of the two parallel lines, so each side
// is measured against its farthest corner, found by turning with the sides
// (rotating calipers).
double least_width(const ShiftedPoints& p, const std::vector<int>& hull) {
    const std::size_t h = hull.size();
    if (h < 3)
        return 0;
    double width = INFINITY;
    std::size_t j = 1;
    for (std::size_t i = 0; i < h; ++i) {
        const ProbedPoint a = p[hull[i]], b = p[hull[(i + 1) % h]];
        while (cross(a, b, p[hull[(j + 1) % h]]) > cross(a, b, p[hull[j]]))
            j = (j + 1) % h;
        width = std::min(width, cross(a, b, p[hull[j]]) / distance(a, b));
    }
    return width;
}

// L(t) of the comment at the top: a lower bound of S at distance t from the
// least-squares centre.
double separation_bound(double t, double r0, double r_max, double kappa) {
    const double behind = std::sqrt(t * t + 2 * t * r0 * kappa + r0 * r0);
    double ahead = 0;
    for (double rho : {r0, r_max})
        ahead = std::max(ahead, std::sqrt(std::max(0.0, t * t - 2 * t * rho * kappa + rho * rho)));
    return behind - ahead;
}

} // namespace

MinimumZone minimum_zone(const std::vector<ProbedPoint>& points, ProbedPoint start,
                         double widest_gap) {
    // About the start, so that distances keep their small differences.
    const ShiftedPoints q(points, start);
    double r0 = INFINITY, r_max = 0, r_mean = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const double d = distance(q[i], {0, 0});
        r0 = std::min(r0, d), r_max = std::max(r_max, d), r_mean += d;
    }
    r_mean /= double(q.size());
    const double s0 = r_max - r0;

    MinimumZone zone;
    double reach = INFINITY;
    const double kappa = std::cos(widest_gap / 2);
    if (widest_gap < std::numbers::pi) {
        // L(t) tends to 2·r0·κ or more; past a million radii the points are
        // too scattered for a round form and the bound is not used.
        double t = std::max(s0, r_max * DBL_EPSILON);
        while (separation_bound(t, r0, r_max, kappa) <= s0 && t < farthest_reach * r_max)
            t *= 2;
        if (separation_bound(t, r0, r_max, kappa) > s0)
            reach = t;
    }
    std::vector<int> hull = convex_hull(q);
    // A width a rounding too large would bound too tightly.
    const double width = least_width(q, hull) * (1 - 1e-9);
    if (hull.size() < 3) {
        // Points so nearly on one line that rounding flattened the hull:
        // every point stays a candidate for the farthest.
        hull.resize(q.size());
        for (std::size_t i = 0; i < hull.size(); ++i)
            hull[i] = int(i);
    }
    if (width > s0) {
        const double far = (r_max + r_max * r_max / (2 * (width - s0))) * (1 + 1e-9);
        // A band barely wider than the roundness puts the bound past where
        // distances keep the digits that tell centres apart: the search
        // would divide squares of rounding noise without end. As for the
        // near bound, so far out counts as no bound.
        if (far <= farthest_reach * r_max)
            reach = std::min(reach, far);
    }
    ZoneSearch search(q, 16 * DBL_EPSILON * r_max, r_max);
    if (!std::isfinite(reach) && q.size() <= searched_everywhere) {
        // No disc is proven to hold the minimum, but a few points can all be
        // tried. Only a straight band narrower than every pair of circles
        // (centres ever further out come ever closer to it) is then left
        // unfound.
        search.search_everywhere(hull);
        zone.unbounded_search = width < search.best();
    } else if (!std::isfinite(reach)) {
        // No disc is proven to hold the minimum: the search goes out to
        // where circles can no longer be told from straight lines. By the
        // far bound, a centre further out narrows the zone to no less than
        // the band's width less r_max²/(2·(reach − r_max)), so a zone found
        // within that is the least.
        reach = farthest_reach * r_max;
        search.search({0, 0}, reach, hull);
        zone.unbounded_search = search.best() > width - r_max * r_max / (2 * (reach - r_max));
    } else {
        search.search({0, 0}, reach, hull);
    }
    const ProbedPoint c = search.best_centre();
    double lo = INFINITY, hi = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const double d = distance(q[i], c);
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
    zone.cx = c.x + start.x;
    zone.cy = c.y + start.y;
    zone.r_inner = lo;
    zone.r_outer = hi;
    return zone;
}

} // namespace varnelo
