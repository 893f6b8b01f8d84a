// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/point_list.h"

#include <vector>

namespace varnelo {

// How much the diameter of the geometric least-squares circle through
// `points` (centre and radius as fitted) can move, in millimetres, when one
// point alone is moved one micrometre towards or away from the centre: the
// largest over the points. From the fit linearised about the circle: exact
// for three points, whose circle passes through each. Points spread round
// the circle give about 2/n µm; three points on a short arc give many
// micrometres. Infinite when the points' directions from the centre do not
// determine a circle (all on one line through it, or fewer than three).
double diameter_shift_per_micrometre(const std::vector<ProbedPoint>& points, ProbedPoint centre,
                                     double radius);

} // namespace varnelo
