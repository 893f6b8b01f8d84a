// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/circle_fit.h"
#include "core/fit/fit_uncertainty.h"
#include "core/fit/mating_circles.h"
#include "core/tolerance/tolerance_limits.h"
#include "core/tolerance/tolerance_verdict.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace varnelo {

// The circles a fit is reported against besides the least-squares circle and
// the minimum zone: the mating circles (the largest pin that enters the
// traced profile, the smallest ring that passes over it), the roundness about
// each, and how well the least-squares circle is determined.
struct FitReferences {
    // The points cover more than half the circle, seen from the
    // least-squares centre. Otherwise neither mating circle is sought: a pin
    // would slide out of the open side, and the smallest circle round an arc
    // is that of its chord, not a ring that passes over the part.
    bool around = true;
    InscribedCircle inscribed;
    FittedCircle circumscribed; // when `around`
    // Peak to valley about each; NaN about an inscribed circle whose centre
    // the points do not determine.
    double roundness_inscribed = 0, roundness_circumscribed = 0;
    std::optional<FitUncertainty> uncertainty; // four points or more
};

// Each search makes one copy of the points at most, and frees it before the
// next begins.
FitReferences fit_references(const CircleFit& fit, const std::vector<ProbedPoint>& points);

// A verdict on a diameter as the figures show it.
struct VerdictFigures {
    Verdict verdict = Verdict::within;
    QString diameter;          // as shown, the text judged
    QString deviation;         // from the nominal size, signed ("+0.017")
    QString limit_distance;    // to the nearer limit, or beyond the one passed
    bool upper_nearer = false; // within: which limit is the nearer
};

// The figures of the references, rounded as the other figures are. The
// diameters are tip-corrected (a bore: + tip, a shaft: − tip).
struct ReferenceFigures {
    bool around = true; // FitReferences::around
    InscribedCircle::Kind inscribed_kind = InscribedCircle::Kind::not_surrounded;
    // Centre empty unless the inscribed circle is found; diameter empty when
    // there is none (not_surrounded).
    QString inscribed_x, inscribed_y, inscribed_diameter;
    // Empty unless `around`.
    QString circumscribed_x, circumscribed_y, circumscribed_diameter;
    QString roundness_inscribed, roundness_circumscribed; // of the traced profile
    // Two significant digits; empty for three points.
    QString uncertainty_x, uncertainty_y, uncertainty_diameter;                            // k = 1
    QString expanded_uncertainty_x, expanded_uncertainty_y, expanded_uncertainty_diameter; // k = 2
    // With limits only: the least-squares diameter's verdict, and the mode's
    // mating size's (inscribed for a bore, circumscribed for a shaft), which
    // has none where there is no such circle.
    std::optional<ToleranceLimits> limits;
    std::optional<VerdictFigures> verdict, mating_verdict;
    bool mating_is_inscribed = true; // the mode is a bore
};

// `places`: 0 to 9; `tip`: 0 or more; `bore`: the tip is added, else taken
// off. `least_squares_diameter` is the least-squares figure as shown.
ReferenceFigures reference_figures(const FitReferences& references, bool roundness_measurable,
                                   bool bore, double tip, int places,
                                   const QString& least_squares_diameter,
                                   const std::optional<ToleranceLimits>& limits);

// Why a mating circle is not given: "求められません（…）".
QString no_mating_circle_text(bool around);

// A standard uncertainty or a sensitivity as stated: two significant digits,
// in fixed notation, nothing finer than a nanometre ("0.00071", "13", "0").
QString two_digit_text(double value);

// The report's lines for the references, after the minimum zone's.
QStringList reference_report_lines(const ReferenceFigures& figures);

} // namespace varnelo
