// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/circle_fit.h"
#include "core/fit/fit_report.h"
#include "core/message.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace varnelo {

// Everything a multi-point calculation gives, for the dialog and --fit to
// present as they do.
struct FitOutcome {
    // Why there is no result; when set, what follows is not to be shown.
    std::optional<Message> refusal;
    CircleFit fit;
    FitFigures figures;
    std::vector<FitWarning> warnings; // in the order the report gives them
    QStringList report_lines;         // fit_report_lines()
};

// Fits a circle to `points` and writes its figures and report with
// `options`. A refusal when the points give no circle (its message names
// point i as `point_names[i]`, a table row or a file line; numbered from 1
// where there are none) or when the options cannot be used (fit_figures()).
// `per_point`: the figures and the report list every point with its
// deviation; else the worst point alone.
FitOutcome fit_points(const std::vector<ProbedPoint>& points, const FitOptions& options,
                      const std::vector<int>& point_names = {}, bool per_point = true);

} // namespace varnelo
