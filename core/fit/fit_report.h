// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/circle_fit.h"
#include "core/fit/fit_references.h"
#include "core/message.h"
#include "core/tolerance/tolerance_limits.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace varnelo {

// The window's choices that a fit is reported with: its texts as typed.
struct FitOptions {
    QString mode;           // "内径計測" (bore: + tip) or "外径計測" (shaft: − tip)
    QString tip_diameter;   // the window's tip diameter box
    QString decimal_places; // the window's decimal places
    // How a refusal names the tip diameter and the decimal places: the
    // window's boxes, or the command line's options.
    QString tip_name = QStringLiteral("接触子直径");
    QString places_name = QStringLiteral("小数桁数");
    // The limits the diameters are judged against; none: no verdict.
    std::optional<ToleranceLimits> tolerance = std::nullopt;
};

// A value rounded to `places` as the multi-point results write it: the
// general number text, but in fixed notation where that would use an
// exponent below 1E+15 (0.0000729, not 7.29E-05); no trailing zeros.
QString fixed_number_text(double value, int places);

// A value as read, unrounded, the same way: the general number text, in
// fixed notation where that would use an exponent below 1E+15
// (0.000063, not 6.3E-05).
QString plain_number_text(double value);

// What the roundness figures say when three points cannot measure it.
QString roundness_not_measurable_text();

// Every figure of a fit, rounded to the decimal places as the window rounds
// and written as the window writes numbers.
struct FitFigures {
    QString centre_x, centre_y;
    QString diameter;                                        // tip-corrected
    QString traced_diameter;                                 // of the tip centre's path
    QString roundness_least_squares, roundness_minimum_zone; // of the traced profile
    QString zone_centre_x, zone_centre_y;
    QString arc_degrees; // whole degrees
    std::size_t point_count = 0;
    // The worst point (fit.worst_point), when there is one: its place,
    // unrounded, and its deviation, rounded.
    QString worst_x, worst_y, worst_deviation;
    // Per point, when asked for (fit_figures' `per_point`); empty otherwise.
    std::vector<QString> point_x, point_y; // the points, unrounded
    std::vector<QString> deviations;       // rounded
    // The mating circles, the roundness about them, the uncertainty and,
    // with limits, the verdicts.
    ReferenceFigures references;
};

// The tip-corrected diameter from the least-squares circle, unrounded: the
// traced diameter plus the tip for a bore, minus it for a shaft.
double corrected_diameter(double traced_diameter, const QString& mode, double tip);

// Rounds and writes out the figures, the references' among them (the mating
// circles are searched for here: fit_references(), and judged against
// `options.tolerance`); a message when the mode is neither of
// the two, the tip diameter is not a number or is negative (0 stays: the
// points are already where the surface is), the decimal places are not one
// of the whole numbers 0 to 9 the window's list offers, or the corrected
// diameter is 0 or less (a shaft traced by a tip larger than it, say).
std::variant<FitFigures, Message> fit_figures(const CircleFit& fit,
                                              const std::vector<ProbedPoint>& points,
                                              const FitOptions& options, bool per_point = true);

// Something about a fit that the operator should weigh before trusting its
// figures.
struct FitWarning {
    enum class Kind {
        // Three points: their circle passes through each, so they measure
        // no roundness.
        roundness_not_measurable,
        // The points cover less than short_arc_degrees of the circle: the
        // diameter is poorly determined.
        short_arc,
        // The points lie nearly on one line, and a straight band may hold
        // them more narrowly than the minimum zone's circles
        // (MinimumZone::unbounded_search).
        zone_centre_near_line,
    };
    Kind kind = Kind::short_arc;
    // short_arc: the whole degrees covered, as the figures give them
    // (FitFigures::arc_degrees); 0 for the others.
    int arc_degrees = 0;
    // short_arc: how far one micrometre at one point can move the diameter,
    // in millimetres (CircleFit::diameter_shift); 0 for the others.
    double diameter_shift = 0;

    friend bool operator==(const FitWarning&, const FitWarning&) = default;
};

// The warnings a fit calls for, in the order the report gives them.
std::vector<FitWarning> fit_warnings(const CircleFit& fit);

// A warning as the report and the dialog word it, "注意: " first.
QString fit_warning_text(const FitWarning& warning);
QStringList fit_warning_texts(const std::vector<FitWarning>& warnings);

// The report, in Japanese, one text a line: the mode, the number of points,
// the tip, the centre and diameter, both roundness figures (saying they are
// of the traced profile), the minimum-zone centre, the references'
// (reference_report_lines()), the fit's warnings
// (fit_warnings()), then each point, numbered from 1, with its deviation (the
// worst marked) when the figures hold them, else the worst point alone.
QStringList fit_report_lines(const CircleFit& fit, const FitFigures& figures,
                             const FitOptions& options);

// The same lines joined with CR LF, as the window's report.
QString fit_report_text(const QStringList& lines);

} // namespace varnelo
