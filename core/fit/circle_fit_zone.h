// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/point_list.h"

#include <vector>

namespace varnelo {

// Two concentric circles that enclose every point with the least radial
// separation.
struct MinimumZone {
    double cx = 0, cy = 0, r_inner = 0, r_outer = 0;
    double separation() const { return r_outer - r_inner; }
    // True when the points lie within a straight band no wider than their
    // least-squares roundness and the zone may not be the narrowest: centres
    // ever further out come ever closer to that band, and it, or a circle
    // too far out to tell from it, may be narrower than the zone found. Up
    // to 40 such points every candidate centre is tried; for more, centres
    // up to a million least-squares radii out.
    bool unbounded_search = false;
};

// The exact minimum-zone pair of circles of at least three points that are
// not all on one line and no two alike. `start` is a centre to search around
// (the least-squares one) and `widest_gap` the widest angle, in radians,
// between neighbouring points as seen from it. See circle_fit_zone.cpp for
// why the answer is the global minimum.
MinimumZone minimum_zone(const std::vector<ProbedPoint>& points, ProbedPoint start,
                         double widest_gap);

} // namespace varnelo
