// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/fit_points.h"

#include <variant>

namespace varnelo {

namespace {

// A title that says what is wrong; the window's own titles are
// its three-point calculation's.
QString refusal_title(FitRefusal::Kind kind) {
    // Each of the four refusal kinds gets a title naming the problem; a kind value outside those
    // four falls through to the general title after the switch.
    switch (kind) {
    case FitRefusal::Kind::too_few:
        return QStringLiteral("点が足りません");
    case FitRefusal::Kind::coincident:
        return QStringLiteral("同じ位置の点があります");
    case FitRefusal::Kind::collinear:
        return QStringLiteral("点が一直線上にあります");
    case FitRefusal::Kind::too_large:
        return QStringLiteral("値が大きすぎます");
    }
    return QStringLiteral("計算できません");
}

} // namespace

FitOutcome fit_points(const std::vector<ProbedPoint>& points, const FitOptions& options,
                      const std::vector<int>& point_names, bool per_point) {
    FitOutcome outcome;
    // The fit either refuses, in which case the caller gets only a warning message and an empty
    // fit, or gives a CircleFit that every later step reads.
    auto fitted = fit_circle(points);
    if (const auto* refusal = std::get_if<FitRefusal>(&fitted)) {
        outcome.refusal = Message{refusal_message(*refusal, point_names),
                                  refusal_title(refusal->kind), MessageIcon::warning};
        return outcome;
    }
    // The fit is stored before the figures are worked out, so a caller that gets an options
    // refusal still has the fitted circle in the outcome.
    outcome.fit = std::get<CircleFit>(std::move(fitted));
    auto figured = fit_figures(outcome.fit, points, options, per_point);
    // A problem with the options (mode, tip, places or tolerance) is also reported as a refusal;
    // by FitOutcome's rule nothing after it is shown.
    if (const auto* problem = std::get_if<Message>(&figured)) {
        outcome.refusal = *problem;
        return outcome;
    }
    outcome.figures = std::get<FitFigures>(std::move(figured));
    // Warnings and report lines are built only once the figures exist, because the report lines
    // read the figure texts.
    outcome.warnings = fit_warnings(outcome.fit);
    outcome.report_lines = fit_report_lines(outcome.fit, outcome.figures, options);
    return outcome;
}

} // namespace varnelo
