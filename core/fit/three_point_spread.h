// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/circle_calc.h"

#include <optional>

namespace varnelo {

// How well three probed points determine their circle. They have no
// residuals to tell an uncertainty from; their geometry tells how far an
// error of the probe in one of them carries into the diameter.
struct ThreePointSpread {
    // The largest angle between two neighbouring points about the centre,
    // in degrees: 120 for points spread evenly, near 360 for points close
    // together.
    double largest_gap_degrees = 0;
    // The largest gap exceeds 180°: the points lie on less than half the
    // circle (the centre is outside their triangle). A semicircle exactly
    // (a gap of 180° to a millionth of a degree) is not less.
    bool less_than_half = false;
    // How far one micrometre of probe error in any one point, towards or
    // away from the centre, can move the diameter, in micrometres: the
    // largest over the three points (2/3 for points spread evenly).
    double diameter_shift_per_micrometre = 0;
};

// The spread of the three points typed into the window, about the centre
// the window's calculation finds; the tip diameter and the mode do not
// change it (the tip moves the diameter by a constant). Nothing when the
// calculation would not give a circle from these texts.
std::optional<ThreePointSpread> three_point_spread(const MeasurementInput& input);

} // namespace varnelo
