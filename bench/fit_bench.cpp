// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// One fit of 10,000 points as a whole process: `bench_fit fit SHAPE` fits
// both circles, `bench_fit floor SHAPE` makes one pass over the same points
// (the least any use of them costs). Both build the points the same way, so
// the difference of the two processes is the fit.
//   SHAPE: lobed   a three-lobed bore with measurement noise, as probed
//          circle  points on one circle to the last bit: every point ties
//                  for the zone, the search's hardest case
#include "core/circle_fit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>

using namespace varnelo;

namespace {

constexpr int point_count = 10000;

std::vector<ProbedPoint> points_of(bool lobed) {
    std::mt19937 random(26);
    std::normal_distribution<double> noise(0, 0.0005);
    std::vector<ProbedPoint> points;
    points.reserve(point_count);
    for (int i = 0; i < point_count; ++i) {
        const double t = 2 * std::numbers::pi * i / point_count;
        const double r = lobed ? 25 + 0.004 * std::cos(3 * t) + noise(random) : 25;
        points.push_back({3.5 + r * std::cos(t), -1.25 + r * std::sin(t)});
    }
    return points;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_fit fit|floor lobed|circle\n");
        return 2;
    }
    const std::vector<ProbedPoint> points = points_of(std::strcmp(argv[2], "lobed") == 0);
    if (std::strcmp(argv[1], "floor") == 0) {
        double sum = 0;
        for (const ProbedPoint& p : points)
            sum += std::sqrt(p.x * p.x + p.y * p.y);
        std::printf("%.17g\n", sum);
        return 0;
    }
    const auto result = fit_circle(points);
    const auto* fit = std::get_if<CircleFit>(&result);
    if (!fit)
        return 1;
    std::printf("%.17g %.17g\n", fit->roundness_least_squares, fit->minimum_zone.separation());
    return 0;
}
