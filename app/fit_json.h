// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/fit/fit_points.h"

#include <QJsonObject>

#include <vector>

namespace varnelo {

// --fit's report as a JSON object, the figures as numbers rounded as the
// text report shows them, in millimetres. `lines`: each point's line in the
// file, for `points`, which is given when `list_points`.
QJsonObject fit_json_report(const FitOutcome& outcome, const FitOptions& options,
                            const std::vector<int>& lines, bool list_points);

} // namespace varnelo
