// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/tolerance/tolerance_verdict.h"

#include "core/numeric_text.h"

#include <algorithm>
#include <cmath>

namespace varnelo {

QString verdict_text(Verdict verdict) {
    switch (verdict) {
    case Verdict::within:
        return QStringLiteral("合格");
    case Verdict::above:
        return QStringLiteral("上限超え");
    case Verdict::below:
        return QStringLiteral("下限割れ");
    }
    return QString();
}

std::optional<DiameterVerdict> judge_diameter(const ToleranceLimits& limits,
                                              QStringView displayed_diameter) {
    const std::optional<LengthReading> reading = read_length(displayed_diameter);
    if (!reading)
        return std::nullopt;
    // The diameter d lies in [floor, floor + 1) nm, at floor exactly unless
    // `finer`; the limits are whole nanometres.
    const Nanometres floor = reading->floor;
    DiameterVerdict result;
    if (floor > limits.upper() || (floor == limits.upper() && reading->finer))
        result.verdict = Verdict::above;
    else if (floor < limits.lower())
        result.verdict = Verdict::below;

    const auto nearer_limit_distance = [&](auto diameter, auto upper, auto lower) {
        switch (result.verdict) {
        case Verdict::above:
            return diameter - upper;
        case Verdict::below:
            return lower - diameter;
        case Verdict::within:
            break;
        }
        return std::min(upper - diameter, diameter - lower);
    };
    if (!reading->finer && !reading->too_large) {
        result.deviation = millimetres(floor - limits.nominal);
        result.limit_distance =
            millimetres(nearer_limit_distance(floor, limits.upper(), limits.lower()));
    } else {
        // Digits beyond the nanometre or a size beyond any limit: the
        // verdict above is exact, the distances are as near as a double gets.
        // Beyond the range of a double: an infinite distance, not none.
        const double diameter = parse_numeric_text(displayed_diameter)
                                    .value_or(reading->negative ? -INFINITY : INFINITY);
        result.deviation = diameter - millimetres(limits.nominal);
        result.limit_distance = nearer_limit_distance(diameter, millimetres(limits.upper()),
                                                      millimetres(limits.lower()));
    }
    return result;
}

std::optional<DiameterVerdict> judge_diameter(const ToleranceLimits& limits,
                                              double displayed_diameter) {
    if (!std::isfinite(displayed_diameter))
        return std::nullopt;
    return judge_diameter(limits, number_text(displayed_diameter));
}

} // namespace varnelo
