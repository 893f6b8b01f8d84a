// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/tolerance/exact_length.h"

#include <QString>
#include <QStringView>

#include <variant>

namespace varnelo {

// The sizes a feature may have: the nominal size and its two limit
// deviations, exact to the nanometre.
struct ToleranceLimits {
    Nanometres nominal = 0;
    Nanometres upper_deviation = 0, lower_deviation = 0;
    // The ISO tolerance class as read ("H7", "js6"); empty for deviations
    // given as numbers.
    QString tolerance_class;
    // For a class: a capital letter, a hole's class. False for numbers.
    bool hole_class = false;

    Nanometres upper() const { return nominal + upper_deviation; }
    Nanometres lower() const { return nominal + lower_deviation; }

    friend bool operator==(const ToleranceLimits&, const ToleranceLimits&) = default;
};

// Why a nominal size and tolerance give no limits, as the operator is told:
// the reason names the text that was refused.
struct ToleranceRefusal {
    QString reason;
};

// Reads the operator's nominal size (mm) and tolerance. The tolerance is
// either the upper and the lower deviation in millimetres, upper first
// ("+0.021/0", "-0.009/-0.025"; a number without sign is positive), a
// symmetric one ("±0.01", "+-0.01"), or an ISO 286 tolerance class ("H7",
// "g6", "js6"). Full-width letters, digits and signs read as their ASCII
// forms, and "−" as "-". Sizes and deviations finer than a nanometre, or
// beyond a kilometre, are refused.
std::variant<ToleranceLimits, ToleranceRefusal> read_tolerance(QStringView nominal,
                                                               QStringView tolerance);

} // namespace varnelo
