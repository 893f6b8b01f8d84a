// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/plot/deviation_plot_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace varnelo {

namespace {

// Deviations this small against the radius are rounding noise of the fit
// (three points lie on their circle exactly): magnifying them would draw
// noise as form.
constexpr double negligible_relative_deviation = 1e-9;

// The zone circle of `radius` about `zone_centre`, seen from the reference
// centre: at each angle, how far from the reference circle it runs, scaled
// as the points are. Angles where the zone circle does not surround the
// reference centre (never for a real zone) are left out.
QPolygonF zone_curve(const FormProfile& profile, double radius, double scale, int samples,
                     double from_angle, double span) {
    QPolygonF curve;
    const QPointF offset = profile.centre - profile.zone_centre;
    const double offset_squared = QPointF::dotProduct(offset, offset);
    for (int i = 0; i <= samples; ++i) {
        const double angle = from_angle + span * i / samples;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // |offset + ρ·direction| = radius, the root on the far side.
        const double along = QPointF::dotProduct(offset, direction);
        const double discriminant = along * along - offset_squared + radius * radius;
        if (discriminant < 0)
            continue;
        const double reach = -along + std::sqrt(discriminant);
        curve << direction * (1 + (reach - profile.radius) * scale);
    }
    return curve;
}

} // namespace

double plot_magnification(double radius, double largest_deviation) {
    if (!(radius > 0) || !(largest_deviation > radius * negligible_relative_deviation))
        return 1;
    // A quarter reached exactly (to the last bits of a decimal input) gives
    // the round figure, not the next one down.
    const double target = radius / (4 * largest_deviation) * (1 + 1e-9);
    if (!std::isfinite(target) || target < 1)
        return 1;
    // Two significant digits, rounded down, and never a fraction.
    const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(target)) - 1));
    return std::clamp(std::floor(target / step) * step, 1.0, max_plot_magnification);
}

PlotScene make_plot_scene(const FormProfile& profile, int zone_samples) {
    PlotScene scene;
    double largest = 0;
    for (qsizetype i = 0; i < profile.deviations.size(); ++i) {
        const double size = std::abs(profile.deviations[i]);
        if (scene.worst < 0 || size > largest) {
            largest = size;
            scene.worst = int(i);
        }
    }
    // No point is worst where none deviates (three points lie on their
    // circle).
    if (!(largest > profile.radius * negligible_relative_deviation))
        scene.worst = -1;
    scene.magnification = plot_magnification(profile.radius, largest);
    if (!(profile.radius > 0))
        return scene;
    scene.deviation_per_unit = profile.radius / scene.magnification;
    const double scale = scene.magnification / profile.radius;
    std::vector<std::pair<double, QPointF>> around; // angle, plot point
    for (qsizetype i = 0; i < profile.points.size() && i < profile.deviations.size(); ++i) {
        const QPointF from_centre = profile.points[i] - profile.centre;
        const double distance = std::hypot(from_centre.x(), from_centre.y());
        const QPointF direction = distance > 0 ? from_centre / distance : QPointF(1, 0);
        scene.points << direction * (1 + profile.deviations[i] * scale);
        around.emplace_back(std::atan2(direction.y(), direction.x()), scene.points.last());
    }
    std::sort(around.begin(), around.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The widest gap between neighbouring points: where the arc they cover
    // ends. An even spread round the circle (no gap much wider than the
    // points' own spacing) is drawn closed.
    constexpr double whole_turn = 2 * std::numbers::pi;
    std::size_t after_gap = 0;
    double widest = 0;
    for (std::size_t i = 0; i < around.size(); ++i) {
        const double next =
            i + 1 < around.size() ? around[i + 1].first : around.front().first + whole_turn;
        if (next - around[i].first > widest) {
            widest = next - around[i].first;
            after_gap = (i + 1) % around.size();
        }
    }
    const bool closed = around.size() < 3 || widest <= 1.5 * whole_turn / double(around.size());
    double from_angle = 0, span = whole_turn;
    if (!closed) {
        from_angle = around[after_gap].first;
        span = whole_turn - widest;
    }
    for (std::size_t i = 0; i < around.size(); ++i)
        scene.outline << around[(after_gap + i) % around.size()].second;
    if (closed && scene.outline.size() > 2)
        scene.outline << scene.outline.first();
    if (profile.zone_outer > 0) {
        scene.zone_inner =
            zone_curve(profile, profile.zone_inner, scale, zone_samples, from_angle, span);
        scene.zone_outer =
            zone_curve(profile, profile.zone_outer, scale, zone_samples, from_angle, span);
        // About a centre far from the reference one (a short arc's zone),
        // the magnified circles run off the plot or through its middle: no
        // circle an operator could read. They are left out, and said to be.
        const auto readable = [](const QPolygonF& curve) {
            return std::all_of(curve.begin(), curve.end(), [](QPointF p) {
                const double r = std::hypot(p.x(), p.y());
                return r >= 0.2 && r <= 3;
            });
        };
        if (!readable(scene.zone_inner) || !readable(scene.zone_outer)) {
            scene.zone_inner.clear();
            scene.zone_outer.clear();
            scene.zone_left_out = true;
        }
    }
    return scene;
}

} // namespace varnelo
