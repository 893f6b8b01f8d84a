// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace varnelo {

// The measured form as the polar deviation plot shows it, in the part's own
// units: the probed points, the least-squares circle they are measured
// against (with each point's radial deviation from it), and the two
// concentric circles of the minimum zone.
struct FormProfile {
    QList<QPointF> points;
    QList<double> deviations; // |point - centre| - radius, one per point
    QPointF centre;
    double radius = 0;
    QPointF zone_centre;
    double zone_inner = 0, zone_outer = 0;
};

// The plot in its own units: the reference circle has radius 1 about the
// origin, Y upwards as on the part. A point at angle θ about the
// least-squares centre lies at radius 1 + deviation · magnification / radius,
// so the form is drawn magnified while every direction stays true.
struct PlotScene {
    // The deviations are drawn this many times larger than the part; a
    // whole number, at least 1.
    double magnification = 1;
    QList<QPointF> points;
    // The minimum zone's two circles, magnified the same way: a point lies
    // between them on the plot exactly as on the part.
    QPolygonF zone_inner, zone_outer;
    // The zone circles were left out: magnified about the reference centre
    // they would be no circles (their centre lies far from it).
    bool zone_left_out = false;
    // The point farthest from the reference circle; -1 with no points.
    int worst = -1;
    // The traced form: the points joined in the order of their angle, closed
    // round the circle when they go round it, an open arc when they cover
    // only part of it (the zone curves then follow that arc alone).
    QPolygonF outline;
    // The deviation, in the part's units, that one unit of the plot's radius
    // stands for: radius / magnification (0 without a radius).
    double deviation_per_unit = 0;
};

// The largest magnification drawn: beyond it, the deviations of a few points
// on a short arc blow up into shapes no one can read.
constexpr double max_plot_magnification = 10000;

// The largest magnification with two significant digits under which the
// largest deviation reaches no more than a quarter of the radius; 1 when
// the deviations are too small to tell from rounding (or the circle too
// small to magnify).
double plot_magnification(double radius, double largest_deviation);

// `zone_samples` points along each of the zone's circles.
PlotScene make_plot_scene(const FormProfile& profile, int zone_samples = 360);

} // namespace varnelo
