// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// One fit of 10,000 points as a whole process: `bench_fit fit SHAPE` fits
// both circles, `bench_fit mating SHAPE` finds both mating circles (the
// largest inscribed, the smallest circumscribed), `bench_fit floor SHAPE`
// makes one pass over the same points (the least any use of them costs). All
// build the points the same way, so the difference of two processes is the
// work.
//   SHAPE: lobed   a three-lobed bore with measurement noise, as probed
//          circle  points on one circle to the last bit: every point ties
//                  for the zone
//          arc     the noisy three-lobed bore probed over 30° only, as on
//                  the wall of a slot or a large bore seen through a window
#include "core/fit/circle_fit.h"
#include "core/fit/mating_circles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <optional>
#include <random>

using namespace varnelo;

namespace {

constexpr int point_count = 10000;

enum class Shape { lobed, circle, arc };

std::vector<ProbedPoint> points_of(Shape shape) {
    const bool lobed = shape != Shape::circle;
    const double span = shape == Shape::arc ? std::numbers::pi / 6 : 2 * std::numbers::pi;
    std::mt19937 random(26);
    std::normal_distribution<double> noise(0, 0.0005);
    std::vector<ProbedPoint> points;
    points.reserve(point_count);
    for (int i = 0; i < point_count; ++i) {
        const double t = span * i / point_count;
        const double r = lobed ? 25 + 0.004 * std::cos(3 * t) + noise(random) : 25;
        points.push_back({3.5 + r * std::cos(t), -1.25 + r * std::sin(t)});
    }
    return points;
}

std::optional<Shape> shape_named(const char* name) {
    for (const auto& [shape, shape_name] :
         {std::pair{Shape::lobed, "lobed"}, {Shape::circle, "circle"}, {Shape::arc, "arc"}}) {
        if (std::strcmp(name, shape_name) == 0)
            return shape;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<Shape> shape = argc == 3 ? shape_named(argv[2]) : std::nullopt;
    if (!shape) {
        std::fprintf(stderr, "usage: bench_fit fit|mating|floor lobed|circle|arc\n");
        return 2;
    }
    const std::vector<ProbedPoint> points = points_of(*shape);
    if (std::strcmp(argv[1], "floor") == 0) {
        double sum = 0;
        for (const ProbedPoint& p : points)
            sum += std::sqrt(p.x * p.x + p.y * p.y);
        std::printf("%.17g\n", sum);
        return 0;
    }
    if (std::strcmp(argv[1], "mating") == 0) {
        const InscribedCircle inscribed = maximum_inscribed_circle(points);
        const FittedCircle circumscribed = minimum_circumscribed_circle(points);
        std::printf("%.17g %.17g %d\n", inscribed.circle.r, circumscribed.r, int(inscribed.kind));
        return 0;
    }
    const auto result = fit_circle(points);
    const auto* fit = std::get_if<CircleFit>(&result);
    if (!fit)
        return 1;
    std::printf("%.17g %.17g\n", fit->roundness_least_squares, fit->minimum_zone.separation());
    return 0;
}
