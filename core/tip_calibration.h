// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/circle_calc.h"

#include "core/message.h"

#include <QString>
#include <optional>

namespace varnelo {

// What the tip's centre traced when it probed a gauge of certified size:
// inside a ring gauge the tip's centre stays a tip diameter inside the
// gauge, around a plug or master it stays a tip diameter outside.
enum class GaugeKind {
    ring, // probed inside: tip = gauge - traced
    plug, // probed outside: tip = traced - gauge
};

// The texts a tip calibration reads, as typed: the window's three points
// (probed on the gauge), its tip diameter and decimal places, and the gauge.
struct TipCalibrationInput {
    // The window's boxes as they read: the points the tip touched the gauge
    // at, the tip diameter to be calibrated, the decimal places, and the
    // measurement mode, which applying switches to the one of the gauge
    // (calibration_mode).
    MeasurementInput window;
    GaugeKind gauge = GaugeKind::ring;
    QString gauge_diameter;
};

// The measurement mode in which the window shows the gauge's own diameter
// once the calibration is applied: 内径計測 for a ring, 外径計測 for a plug.
QString calibration_mode(GaugeKind gauge);

// A calibration that can be applied. Every value is rounded to the window's
// decimal places plus one, the precision the tip box then holds; the texts
// are those values as the window writes numbers.
struct TipCalibration {
    double traced = 0;
    double effective_tip = 0;
    // The box's tip diameter and the change to it; none when the box holds
    // no number.
    std::optional<double> current_tip;
    std::optional<double> difference;
    QString traced_text, effective_tip_text, difference_text;
    // Set when the change is large enough (more than a tenth of the typed
    // diameter, or the box holds no number) that the operator confirms it
    // before it is applied: what to check.
    std::optional<QString> caution;
};

// Either a calibration or the reason there is none, and which input it
// concerns.
struct TipCalibrationOutcome {
    enum class Refused { nothing, points, gauge_diameter, decimal_places, result };
    std::optional<TipCalibration> calibration;
    std::optional<Message> refusal;
    Refused refused = Refused::nothing;
    // The traced diameter t as a calibration shows it, also beside a refusal
    // of the gauge or the result; empty when the points or places are
    // refused.
    QString traced_text;
};

// The points are checked exactly as the calculation command checks them
// (missing, not numeric, on one line, coincident), then the gauge diameter
// and the decimal places; an effective diameter of zero or less is refused,
// and so is one of more than half a ring gauge's diameter.
TipCalibrationOutcome calibrate_tip(const TipCalibrationInput& input);

// The gauge's name as the dialog and the record show it.
QString gauge_name(GaugeKind gauge);

// The calibration record's text (without its time stamp): a measurement
// record's shape, its lines joined by CR LF.
QString calibration_report(const TipCalibrationInput& input, const TipCalibration& calibration);

} // namespace varnelo
