// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/circle_fit.h"
#include "core/point_list.h"

#include <vector>

namespace varnelo {

// The mating sizes of a traced profile (the path of the tip's centre; no tip
// correction here): the smallest ring that passes over it and the largest
// pin that enters it.

// The smallest circle that holds every point, on or inside it. Defined by two
// points across a diameter or by three around it; unique. Needs one point at
// least; none gives a circle of radius 0 at the origin.
FittedCircle minimum_circumscribed_circle(const std::vector<ProbedPoint>& points);

struct InscribedCircle {
    enum class Kind {
        // `circle` is the largest circle with no point inside it whose
        // touching points surround its centre: no half-turn about the centre
        // is free of them (exactly half a circle is not enough: the pin
        // could move out on the open side).
        found,
        // No such circle: the points do not lie around any centre (on one
        // line, fewer than three, or exactly on an arc of 180° or less).
        // Points scattered along an arc can still surround a small empty
        // circle among themselves, which is then found: fit_figures()
        // gives no mating circle for points on half the circle or less.
        not_surrounded,
        // Two or more such circles, with different centres, are equally
        // large. `circle` is one of them: its radius is the mating size, its
        // centre is not determined by the points.
        not_unique,
    };
    Kind kind = Kind::not_surrounded;
    FittedCircle circle;
};

// The largest inscribed circle, exact: the circle through three points that
// a search over every triple would find. Radii within a billionth of the
// points' extent count as equal.
InscribedCircle maximum_inscribed_circle(const std::vector<ProbedPoint>& points);

// The roundness about a reference circle: the largest less the smallest
// distance of a point from its centre (the radius itself cancels).
double peak_to_valley(const std::vector<ProbedPoint>& points, const FittedCircle& reference);

} // namespace varnelo
