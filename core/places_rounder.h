// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cmath>

namespace varnelo {

// Rounds halves upwards to a number of decimal places (negative: tens,
// hundreds; fractional ones are used as typed):
//   floor((value + 5·0.1^(places+1)) · 10^places) / 10^places.
// The powers depend on the number of places only, so one calculation works
// them out once for all five values; every step stays the same.
// The calculation's own helper, apart from circle_calc.h so that the steps
// can be checked bit for bit.
class PlacesRounder {
  public:
    explicit PlacesRounder(double places)
        : half_(std::pow(0.1, places + 1) * 5), scale_(std::pow(10.0, places)) {}
    double operator()(double value) const {
        const double s = value + half_;
        const double q = s * scale_;
        const double f = std::floor(q);
        return f / scale_;
    }
    // False when a power of ten for these places leaves the range of a
    // double (400 or -400 places): no value can be rounded then.
    bool usable() const { return std::isfinite(half_) && std::isfinite(scale_) && scale_ != 0; }

  private:
    double half_;
    double scale_;
};

} // namespace varnelo
