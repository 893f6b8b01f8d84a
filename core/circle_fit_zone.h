// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/circle_fit.h"

#include <vector>

namespace varnelo {

// The exact minimum-zone pair of circles of at least three points that are
// not all on one line and no two alike. `start` is a centre to search around
// (the least-squares one) and `widest_gap` the widest angle, in radians,
// between neighbouring points as seen from it. See circle_fit_zone.cpp for
// why the answer is the global minimum.
MinimumZone minimum_zone(const std::vector<ProbedPoint>& points, ProbedPoint start,
                         double widest_gap);

} // namespace varnelo
