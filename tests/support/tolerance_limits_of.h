// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT
#pragma once

#include "core/tolerance/tolerance_limits.h"

#include <QtGlobal>

#include <variant>

// The limits a nominal size and tolerance that a test knows to be good give;
// the test ends at once if they are refused.
inline varnelo::ToleranceLimits limits_of(const QString& nominal, const QString& tolerance) {
    auto result = varnelo::read_tolerance(nominal, tolerance);
    if (auto* refusal = std::get_if<varnelo::ToleranceRefusal>(&result))
        qFatal("refused: %s", qPrintable(refusal->reason));
    return std::get<varnelo::ToleranceLimits>(result);
}
