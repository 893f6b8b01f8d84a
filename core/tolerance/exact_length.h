// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace varnelo {

// Sizes and deviations are compared in whole nanometres: a limit typed as
// 20.021 and a diameter shown as 20.021 are then the same integer, where two
// doubles read from them could differ in their last bit.
using Nanometres = std::int64_t;

// Typed sizes and deviations are refused beyond a kilometre; a displayed
// value beyond it is only ever compared by its sign.
constexpr Nanometres largest_exact_length = 1'000'000'000'000;

// A decimal text in millimetres, rounded down to the nanometre.
struct LengthReading {
    Nanometres floor = 0;
    // The text has non-zero digits finer than a nanometre: the value lies
    // strictly between `floor` and `floor + 1`.
    bool finer = false;
    // Beyond largest_exact_length either way; `floor` is then the bound on
    // that side and `finer` is meaningless.
    bool too_large = false;
    bool negative = false;
};

// Reads an ASCII decimal text: optional spaces, an optional sign, digits
// with at most one point, an optional exponent (E or e, sign, digits), as
// number_text writes it and the operator types it. Nothing for any other
// text. The result is exact: no binary fraction is formed on the way.
std::optional<LengthReading> read_length(QStringView text);

// The exact decimal text of a length in millimetres: "20.021", "-0.0045",
// "0"; no trailing zeros.
QString millimetre_text(Nanometres length);

// The length in millimetres as the nearest double (for arithmetic that
// follows, never for comparing against a limit).
inline double millimetres(Nanometres length) {
    return double(length) / 1e6;
}

} // namespace varnelo
