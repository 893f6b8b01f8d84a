// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/tolerance/exact_length.h"

#include <cstdlib>
#include <string>

namespace varnelo {

namespace {

// Only ASCII 0 to 9 count, so full-width digits make the text unreadable here.
bool is_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The text split into its significant digits and the power of ten of the
// last one: "-20.0210" gives "200210" and -4.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    long long last_digit_exponent = 0;
};

// Leading zeros are dropped from the digits, but an all-zero mantissa keeps one "0" ("0.00" gives
// "0" and -2).
std::optional<DecimalDigits> split_decimal(QStringView text) {
    qsizetype i = 0, end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    DecimalDigits decimal;
    // A sign with no digits after it, or a lone point, leaves mantissa_digits at 0 and is refused.
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        decimal.negative = text[i++] == u'-';
    bool point = false;
    long long after_point = 0;
    qsizetype mantissa_digits = 0;
    // A second point ends this loop and is then refused by the check that the whole text was read.
    for (; i < end && (is_digit(text[i]) || (text[i] == u'.' && !point)); ++i) {
        if (text[i] == u'.') {
            point = true;
            continue;
        }
        ++mantissa_digits;
        after_point += point ? 1 : 0;
        decimal.digits.push_back(char(text[i].unicode()));
    }
    if (mantissa_digits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            negative_exponent = text[i++] == u'-';
        const qsizetype first = i;
        for (; i < end && is_digit(text[i]); ++i) {
            // Capped far beyond any length: the digits only decide zero or huge.
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        // An exponent marker with no digits after it ("1e", "1e-") is refused.
        if (i == first)
            return std::nullopt;
        exponent = negative_exponent ? -exponent : exponent;
    }
    if (i != end)
        return std::nullopt;
    const auto first_nonzero = decimal.digits.find_first_not_of('0');
    decimal.digits.erase(0, first_nonzero == std::string::npos ? decimal.digits.size() - 1
                                                               : first_nonzero);
    // "2.5e1" gives digits "25" and an exponent of 1 - 1 = 0.
    decimal.last_digit_exponent = exponent - after_point;
    return decimal;
}

} // namespace

std::optional<LengthReading> read_length(QStringView text) {
    const std::optional<DecimalDigits> decimal = split_decimal(text);
    if (!decimal)
        return std::nullopt;
    LengthReading reading;
    // Nanometres are the digits shifted by this many places.
    const long long shift = decimal->last_digit_exponent + 6;
    // The count of digits that reach the nanometre: "20.021" gives "20021", shift 3, 8 whole
    // digits, so 20 021 000 nm; more than 13 whole digits is at least 10^13 nm, beyond the bound.
    const long long whole_digits = (long long)decimal->digits.size() + shift;
    Nanometres magnitude = 0;
    bool finer = false;
    if (decimal->digits == "0") {
        // Zero, whatever its exponent.
    } else if (whole_digits > 13) {
        reading.too_large = true;
    } else {
        // Digits past whole_digits are finer than a nanometre; when whole_digits is 0 or less,
        // every digit is.
        for (long long k = 0; k < (long long)decimal->digits.size(); ++k) {
            if (k < whole_digits)
                magnitude = magnitude * 10 + (decimal->digits[std::size_t(k)] - '0');
            else if (decimal->digits[std::size_t(k)] != '0')
                finer = true;
        }
        for (long long k = (long long)decimal->digits.size(); k < whole_digits; ++k)
            magnitude *= 10;
        // Exactly the bound is allowed, but anything finer above it is not.
        if (magnitude > largest_exact_length || (magnitude == largest_exact_length && finer))
            reading.too_large = true;
    }
    // "-0" and "-0.000" read as plain zero, not negative.
    reading.negative = decimal->negative && (magnitude != 0 || finer || reading.too_large);
    if (reading.too_large) {
        reading.floor = reading.negative ? -largest_exact_length : largest_exact_length;
        return reading;
    }
    reading.finer = finer;
    // Rounding down: below zero, digits finer than a nanometre lower the floor.
    reading.floor = reading.negative ? -magnitude - (finer ? 1 : 0) : magnitude;
    return reading;
}

QString millimetre_text(Nanometres length) {
    const bool negative = length < 0;
    // The negation in unsigned arithmetic also covers the most negative int64.
    const unsigned long long magnitude =
        negative ? 0ULL - (unsigned long long)length : (unsigned long long)length;
    QString text = QString::number(magnitude / 1'000'000);
    // -4500 nm gives "0" and "004500", trimmed to "0045", so "-0.0045"; a whole number of
    // millimetres leaves an empty fraction and no point.
    QString fraction = QString::number(magnitude % 1'000'000).rightJustified(6, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative ? u'-' + text : text;
}

} // namespace varnelo
