// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/circle_fit.h"
#include "core/point_list.h"

#include <optional>
#include <vector>

namespace varnelo {

// The geometric least-squares circle of four points or more (not all on one
// line, no two alike): the centre and radius with the least sum of squared
// distances of the points from the circle, over every circle, not only the
// nearest valley of that sum. Nothing when no circle fits better than a
// straight line can at the precision of the coordinates: the best circle
// lies further than a million times the points' extent.
std::optional<FittedCircle> least_squares_circle(const std::vector<ProbedPoint>& points);

} // namespace varnelo
