// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/circle_calc.h"
#include "core/message.h"
#include "core/tolerance/tolerance_limits.h"
#include "core/tolerance/tolerance_verdict.h"
#include "ui/plot/deviation_plot_scene.h"

#include <QStringList>
#include <optional>

namespace varnelo {

// One row of the point table: X and Y as typed.
struct PointRowText {
    QString x, y;
    bool operator==(const PointRowText&) const = default;
};

// The rows that the window's three points make.
QList<PointRowText> window_point_rows(const MeasurementInput& window);

struct PastedRows {
    QList<PointRowText> rows;
    // The lines that could not be read, each with its number and text;
    // empty when every line was a point, blank or the header.
    QString skipped_message;
    // Said when the list was read with decimal commas; empty otherwise.
    QString note;
};
PastedRows read_pasted_rows(const QString& text);

// A verdict as the dialog shows it: the word, the deviation from the
// nominal size and the distance to the nearer limit (or beyond the one
// passed), or why there is none.
struct VerdictDisplay {
    QString text;
    std::optional<Verdict> verdict; // none: no diameter to judge
};

// What the dialog shows after a calculation: a refusal, or the results.
struct FitDisplay {
    std::optional<Message> refusal;
    QString point_count, centre_x, centre_y, diameter, roundness_fit, roundness_zone, arc;
    QString warning; // empty when there is nothing to warn of
    QString report;  // what a record holds, lines joined by CR LF
    FormProfile profile;
    QString worst_point; // e.g. "3 行目 (-0.003)"
    // The mating circles ("x 5　y -3　直径 20", or why there is none), the
    // roundness about each, the uncertainty with its coverage factor.
    QString inscribed, circumscribed, roundness_inscribed, roundness_circumscribed;
    QString uncertainty, expanded_uncertainty;
    // With limits only: the tolerance with its limits, and the verdicts on
    // the least-squares diameter and on the mating size, which
    // `mating_caption` names.
    QString tolerance, mating_caption;
    VerdictDisplay verdict, mating_verdict;
};

// Rows with both cells empty are passed over; every other row is a point.
// The rows fitted by the window's tip diameter, measurement mode and
// decimal places, and judged against `limits` when there are any.
FitDisplay fit_rows(const QList<PointRowText>& rows, const MeasurementInput& window,
                    const std::optional<ToleranceLimits>& limits = {});

// "20 H7（20 ～ 20.021）": the nominal size, the tolerance and the limits.
QString tolerance_display(const ToleranceLimits& limits);

} // namespace varnelo
