// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The maximum inscribed circle: the centre c with the largest
//     r(c) = min_i |p_i − c|
// among the centres surrounded by their nearest points. Such a centre lies in
// the convex hull of the points at distance r(c) (0 lies in the hull of the
// gradients of the nearest distances, the unit vectors from those points to
// c); with three of them in general position it is a local maximum, and the
// circle is the circle through three points with none inside it. The answer
// is therefore the largest such circle over all triples, the search below
// only finds it without trying every triple.
//
// Branch and bound over squares of the points' bounding square (every
// surrounded centre lies in the points' hull). For a square about b with
// half side h and half diagonal δ, and the nearest point n from b at
// distance lo:
//  - r(c) ≤ |p_n − c| ≤ lo + δ in the whole square: a square whose bound
//    falls below the largest circle found is dropped;
//  - a point p can be the nearest somewhere in the square only if
//    |p − c|² − |p_n − c|² ≤ 0 there; that difference is linear in c − b and
//    falls short of its value at b by at most 2·h·|p − p_n|₁, so the points
//    that cannot are left out of the square's list, and the list passes to
//    the quarters. A centre in the square touches only listed points, so
//    its circle is empty if no listed point is inside it;
//  - a square that lies outside the hull of its listed points holds no
//    surrounded centre and is dropped.
// Once the list is short, every circle through three listed points whose
// centre lies in the square is tried exactly. A square reaching a billionth
// of the points' extent (many points on one circle to within that, so that
// the list never shortens) tries the circle through three listed points
// spread round it, and its own centre: for points on one circle to rounding
// the first is exact, otherwise the radius found is within that billionth of
// the largest.

#include "core/fit/mating_circles.h"

#include "core/fit/circle_through.h"
#include "core/fit/shifted_points.h"

#include <algorithm>
#include <cfloat>
#include <numbers>
#include <numeric>
#include <queue>

namespace varnelo {

namespace {

constexpr std::size_t short_list = 8;

struct Square {
    ProbedPoint centre;
    double half_side = 0;
    double upper_bound = 0;
    std::vector<int> near; // the points that can be nearest somewhere in it
};

// Contacts surround c when no half-turn about c is free of them.
bool surround(const std::vector<ProbedPoint>& contacts, ProbedPoint c) {
    if (contacts.size() < 3)
        return false;
    // Exactly half a circle (a right angle in the triangle) to within rounding.
    return widest_gap(contacts, c) < std::numbers::pi - 1e-9;
}

class InscribedSearch {
  public:
    InscribedSearch(const ShiftedPoints& points, double extent)
        : points_(points), rounding_(64 * DBL_EPSILON * extent), tie_(1e-9 * extent),
          apart_(1e-6 * extent) {}

    void run(ProbedPoint centre, double half_side) {
        std::vector<int> all(points_.size());
        std::iota(all.begin(), all.end(), 0);
        const auto largest_bound_first = [](const Square& a, const Square& b) {
            return a.upper_bound < b.upper_bound;
        };
        std::priority_queue<Square, std::vector<Square>, decltype(largest_bound_first)> open(
            largest_bound_first);
        if (auto root = examine(centre, half_side, all))
            open.push(std::move(*root));
        // The root square's list holds what is needed from here on.
        std::vector<int>().swap(all);
        while (!open.empty()) {
            // Its list taken, not copied: it is popped at once, and the heap
            // orders by the bound alone, which a move leaves in place.
            Square s = std::move(const_cast<Square&>(open.top()));
            open.pop();
            if (s.upper_bound < best_ - tie_)
                break; // every square left is bounded by at most this
            const double h = s.half_side / 2;
            for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                if (auto child = examine({s.centre.x + dx * h, s.centre.y + dy * h}, h, s.near))
                    open.push(std::move(*child));
            }
        }
    }

    InscribedCircle result() const {
        InscribedCircle result;
        const FittedCircle* largest = nullptr;
        for (const FittedCircle& c : candidates_)
            if (!largest || c.r > largest->r)
                largest = &c;
        if (!largest)
            return result;
        result.kind = InscribedCircle::Kind::found;
        result.circle = *largest;
        for (const FittedCircle& c : candidates_) {
            if (c.r >= largest->r - tie_ &&
                distance_between({c.cx, c.cy}, {largest->cx, largest->cy}) > apart_)
                result.kind = InscribedCircle::Kind::not_unique;
        }
        return result;
    }

  private:
    std::optional<Square> examine(ProbedPoint b, double half_side, const std::vector<int>& parent) {
        const double delta = half_side * std::numbers::sqrt2;
        double lo = INFINITY;
        int nearest = parent.front();
        for (int i : parent) {
            const double d = distance_between(points_[i], b);
            if (d < lo)
                lo = d, nearest = i;
        }
        Square square{b, half_side, lo + delta, {}};
        if (square.upper_bound < best_ - tie_)
            return std::nullopt;
        const ProbedPoint n = points_[nearest];
        for (int i : parent) {
            const ProbedPoint p = points_[i];
            const double d = distance_between(p, b);
            const double shortfall = 2 * half_side * (std::fabs(p.x - n.x) + std::fabs(p.y - n.y));
            if (d <= lo + 2 * delta + rounding_ &&
                (d - lo) * (d + lo) - shortfall <= rounding_ * (d + lo))
                square.near.push_back(i);
        }
        if (!may_hold_surrounded_centre(square))
            return std::nullopt;
        if (square.near.size() <= short_list) {
            try_triples(square);
            return std::nullopt;
        }
        if (delta <= tie_) {
            try_centre(square);
            return std::nullopt;
        }
        return square;
    }

    // False when the listed points all lie beyond a line that the square
    // lies behind: their bounding box misses the square, or all are ahead of
    // it in the direction of their mean.
    bool may_hold_surrounded_centre(const Square& s) const {
        const double reach = s.half_side + rounding_;
        double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
        ProbedPoint mean{0, 0};
        for (int i : s.near) {
            const ProbedPoint p = points_[i];
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
            mean.x += p.x - s.centre.x, mean.y += p.y - s.centre.y;
        }
        if (left > s.centre.x + reach || right < s.centre.x - reach ||
            bottom > s.centre.y + reach || top < s.centre.y - reach)
            return false;
        const double length = std::hypot(mean.x, mean.y);
        if (length == 0)
            return true;
        const ProbedPoint u{mean.x / length, mean.y / length};
        for (int i : s.near) {
            const ProbedPoint p = points_[i];
            if ((p.x - s.centre.x) * u.x + (p.y - s.centre.y) * u.y <=
                s.half_side * std::numbers::sqrt2 + rounding_)
                return true;
        }
        return false;
    }

    // `c` lies in the square: the listed points decide its circle, which is
    // the largest empty one about c (a circle through three with a point
    // inside is thus refused: its nearest point alone cannot surround c).
    void try_circle(const Square& s, ProbedPoint c, double contact_reach) {
        double r = INFINITY;
        for (int i : s.near)
            r = std::min(r, distance_between(points_[i], c));
        std::vector<ProbedPoint> contacts;
        for (int i : s.near)
            if (distance_between(points_[i], c) <= r + contact_reach)
                contacts.push_back(points_[i]);
        if (!surround(contacts, c))
            return;
        best_ = std::max(best_, r);
        candidates_.push_back({c.x, c.y, r});
    }

    void try_triple(const Square& s, int a, int b, int c) {
        const auto circle = circle_through(points_[a], points_[b], points_[c]);
        const double reach = s.half_side + rounding_;
        if (!circle || std::fabs(circle->cx - s.centre.x) > reach ||
            std::fabs(circle->cy - s.centre.y) > reach)
            return;
        try_circle(s, {circle->cx, circle->cy}, rounding_);
    }

    void try_triples(const Square& s) {
        const std::vector<int>& list = s.near;
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j)
                for (std::size_t k = j + 1; k < list.size(); ++k)
                    try_triple(s, list[i], list[j], list[k]);
    }

    // Many points on one circle to within the square's size: the circle
    // through three of them spread round it (nearest a third of a turn
    // apart) is that circle to rounding; the square's own centre is within
    // its size of it.
    void try_centre(const Square& s) {
        int spread[3] = {s.near.front(), s.near.front(), s.near.front()};
        double closest[3] = {INFINITY, INFINITY, INFINITY};
        const ProbedPoint first = points_[s.near.front()];
        const double start = std::atan2(first.y - s.centre.y, first.x - s.centre.x);
        for (int i : s.near) {
            const ProbedPoint p = points_[i];
            const double turn = std::remainder(
                std::atan2(p.y - s.centre.y, p.x - s.centre.x) - start, 2 * std::numbers::pi);
            for (int k = 1; k < 3; ++k) {
                const double off = std::fabs(
                    std::remainder(turn - k * 2 * std::numbers::pi / 3, 2 * std::numbers::pi));
                if (off < closest[k])
                    closest[k] = off, spread[k] = i;
            }
        }
        try_triple(s, spread[0], spread[1], spread[2]);
        try_circle(s, s.centre, 2 * s.half_side * std::numbers::sqrt2 + rounding_);
    }

    const ShiftedPoints& points_;
    const double rounding_; // the rounding of a distance across the points
    const double tie_;      // radii this close are equal
    const double apart_;    // centres further apart than this are different
    double best_ = -INFINITY;
    std::vector<FittedCircle> candidates_;
};

} // namespace

InscribedCircle maximum_inscribed_circle(const std::vector<ProbedPoint>& points) {
    if (points.size() < 3)
        return {};
    // About their mean, read through a view: ten million points copied
    // would be 160 MB more.
    const PointsSpread spread = spread_of(points);
    const ShiftedPoints q(points, spread.mean);
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const ProbedPoint p = q[i];
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    if (!std::isfinite(spread.extent) || spread.extent == 0)
        return {};
    InscribedSearch search(q, spread.extent);
    search.run({(left + right) / 2, (bottom + top) / 2},
               std::max(right - left, top - bottom) / 2 * (1 + 1e-12));
    InscribedCircle result = search.result();
    result.circle.cx += spread.mean.x;
    result.circle.cy += spread.mean.y;
    return result;
}

} // namespace varnelo
