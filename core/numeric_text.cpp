// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/numeric_text.h"

#include "core/full_width_numerals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace varnelo {

namespace {

bool is_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

struct ScannedNumber {
    std::string ascii; // sign, digits, point and exponent, ready for from_chars
    bool negative = false;
    bool any_nonzero_digit = false;
    // Decimal exponent of the leading significant digit, used to tell an
    // overflowing text from one that merely underflows to zero.
    long long leading_digit_exponent = 0;
};

// Reads digits with at most one decimal point from `i` on, copying them to
// `number.ascii`, and sets `leading_digit_exponent` as if there were no
// exponent part. Fails when there is no digit.
bool scan_mantissa(QStringView text, qsizetype& i, ScannedNumber& number,
                   long long& leading_digit_exponent) {
    qsizetype digits = 0;
    bool seen_point = false;
    long long digits_before_point = 0;
    long long first_nonzero_position = -1; // index among all mantissa digits
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (is_digit(c)) {
            if (c != u'0' && first_nonzero_position < 0)
                first_nonzero_position = digits;
            if (!seen_point)
                ++digits_before_point;
            ++digits;
            number.ascii.push_back(char(c.unicode()));
        } else if (c == u'.' && !seen_point) {
            seen_point = true;
            number.ascii.push_back('.');
        } else {
            break;
        }
    }
    number.any_nonzero_digit = first_nonzero_position >= 0;
    leading_digit_exponent = digits_before_point - 1 - first_nonzero_position;
    return digits > 0;
}

// Reads an optional exponent (E or e, optional sign, digits) from `i` on and
// adds its value, capped far beyond any double, to `leading_digit_exponent`.
// Fails on an E without digits.
bool scan_exponent(QStringView text, qsizetype& i, ScannedNumber& number,
                   long long& leading_digit_exponent) {
    if (i == text.size() || (text[i] != u'e' && text[i] != u'E'))
        return true;
    number.ascii.push_back('e');
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        if (negative)
            number.ascii.push_back('-');
        ++i;
    }
    long long value = 0;
    const qsizetype first_digit = i;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        number.ascii.push_back(char(text[i].unicode()));
        if (value < 1'000'000'000)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    leading_digit_exponent += negative ? -value : value;
    return i > first_digit;
}

std::optional<ScannedNumber> scan(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    const QStringView trimmed = text.sliced(begin, end - begin);

    ScannedNumber number;
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        number.negative = trimmed[i] == u'-';
        ++i;
    }
    if (number.negative)
        number.ascii.push_back('-');

    long long leading_digit_exponent = 0;
    if (!scan_mantissa(trimmed, i, number, leading_digit_exponent) ||
        !scan_exponent(trimmed, i, number, leading_digit_exponent) || i != trimmed.size())
        return std::nullopt;
    if (number.any_nonzero_digit)
        number.leading_digit_exponent = leading_digit_exponent;
    return number;
}

// Lays out significant digits the way printf's %g does for `precision`:
// fixed notation for decimal exponents from -4 to precision - 1, exponent
// notation ("1.5E+16", "1E-05") otherwise; no trailing zeros.
QString general_layout(bool negative, std::string_view digits, int exponent, int precision) {
    while (digits.size() > 1 && digits.back() == '0')
        digits.remove_suffix(1);
    std::array<char, 64> out{};
    size_t n = 0;
    auto put = [&](char c) { out[n++] = c; };
    if (negative)
        put('-');
    if (exponent < -4 || exponent >= precision) {
        put(digits[0]);
        if (digits.size() > 1) {
            put('.');
            for (char d : digits.substr(1))
                put(d);
        }
        put('E');
        put(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100)
            put(char('0' + magnitude / 100));
        put(char('0' + magnitude / 10 % 10));
        put(char('0' + magnitude % 10));
    } else if (exponent < 0) {
        put('0');
        put('.');
        for (int i = -1; i > exponent; --i)
            put('0');
        for (char d : digits)
            put(d);
    } else {
        for (int i = 0; i <= exponent; ++i)
            put(i < int(digits.size()) ? digits[size_t(i)] : '0');
        if (int(digits.size()) > exponent + 1) {
            put('.');
            for (char d : digits.substr(size_t(exponent) + 1))
                put(d);
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(n));
}

// Splits to_chars' scientific output ("-1.2345e-02") into its parts.
struct Scientific {
    bool negative = false;
    std::array<char, 32> digit_buffer{};
    size_t digit_count = 0;
    int exponent = 0;
    std::string_view digits() const { return {digit_buffer.data(), digit_count}; }
};
Scientific split_scientific(const char* first, const char* last) {
    Scientific s;
    if (*first == '-') {
        s.negative = true;
        ++first;
    }
    const char* e = std::find(first, last, 'e');
    for (const char* p = first; p < e; ++p) {
        if (*p != '.' && s.digit_count < s.digit_buffer.size())
            s.digit_buffer[s.digit_count++] = *p;
    }
    std::from_chars(e + 1 + (e[1] == '+'), last, s.exponent);
    return s;
}

} // namespace

std::optional<double> parse_numeric_text(QStringView text) {
    const auto folded = fold_full_width_numerals(text);
    const auto number = scan(folded ? QStringView(*folded) : text);
    if (!number)
        return std::nullopt;
    if (!number->any_nonzero_digit)
        return number->negative ? -0.0 : 0.0;

    double value = 0.0;
    const char* first = number->ascii.data();
    const char* last = first + number->ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        if (number->leading_digit_exponent > 0)
            return std::nullopt; // beyond the largest double
        return number->negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString number_text(double value) {
    if (value == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value); // never a result; kept readable all the same
    std::array<char, 64> buffer{};
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    // Any decimal of at most 15 significant digits survives the trip through
    // a double (DBL_DIG), so when the shortest round-trip form has no more
    // digits it is exactly the value rounded to 15 digits; only longer forms
    // need the slower fixed-precision conversion.
    auto result = std::to_chars(first, last, value, std::chars_format::scientific);
    Scientific parts = split_scientific(first, result.ptr);
    if (parts.digit_count > 15) {
        result = std::to_chars(first, last, value, std::chars_format::scientific, 14);
        parts = split_scientific(first, result.ptr);
    }
    return general_layout(parts.negative, parts.digits(), parts.exponent, 15);
}

QString number_text(float value) {
    if (value == 0.0f)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, 6);
    const Scientific parts = split_scientific(buffer.data(), result.ptr);
    return general_layout(parts.negative, parts.digits(), parts.exponent, 7);
}

} // namespace varnelo
