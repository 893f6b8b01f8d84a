// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/point_list.h"

#include <optional>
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

// The standard uncertainties (coverage factor k = 1) of a least-squares
// circle's centre and diameter, in millimetres, from the fit's covariance:
// the residuals' sum of squares over n − 3 times the inverse of the normal
// matrix at the circle. They say how well the points determine the circle
// under the fit's own scatter, not how far the probe or the part is from it.
struct FitUncertainty {
    double x = 0, y = 0, diameter = 0;
};

// The coverage factor of the expanded uncertainty given beside the standard
// one: about 95 % for a normal distribution.
constexpr int expanded_coverage = 2;

// Nothing for fewer than four points (three leave no residuals to scatter)
// or when the directions do not determine a centre.
std::optional<FitUncertainty> least_squares_uncertainty(const std::vector<ProbedPoint>& points,
                                                        ProbedPoint centre, double radius);

} // namespace varnelo
