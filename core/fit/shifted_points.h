// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/point_list.h"

#include <cstddef>
#include <vector>

namespace varnelo {

// Points seen from an origin near them, so that squares and differences
// keep the digits of the form. Each look subtracts anew rather than reading
// a copy: ten million points copied are 160 MB more, and the same
// subtraction gives the same double every time.
class ShiftedPoints {
  public:
    ShiftedPoints(const std::vector<ProbedPoint>& points, ProbedPoint origin)
        : points_(points), origin_(origin) {}

    ProbedPoint operator[](std::size_t i) const {
        return {points_[i].x - origin_.x, points_[i].y - origin_.y};
    }
    std::size_t size() const { return points_.size(); }
    ProbedPoint origin() const { return origin_; }

  private:
    const std::vector<ProbedPoint>& points_;
    ProbedPoint origin_;
};

} // namespace varnelo
