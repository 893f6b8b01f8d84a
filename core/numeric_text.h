// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace varnelo {

// Converts a typed text to a double when the whole text is a number:
// optional spaces before and after, an optional sign, decimal digits with at
// most one decimal point and at least one digit, and an optional exponent
// (E or e, optional sign, digits). Anything else, including the empty text,
// spaces only, and values beyond the range of a double, gives nothing.
// Independent of the process locale: the decimal separator is always '.'.
// Full-width digits, signs, point and "Ｅ", and the ideographic space, read
// as their ASCII forms.
std::optional<double> parse_numeric_text(QStringView text);

// The general number-to-text conversion: at most 15 significant digits, '.'
// as separator, no trailing zeros, a leading "0" below 1, "-" for negatives,
// exponent form ("1E+16", "1E-05") for very large or small magnitudes.
// Negative zero is shown as "0".
QString number_text(double value);

// The same with at most 7 significant digits, for single-precision values
// such as font sizes.
QString number_text(float value);

} // namespace varnelo
