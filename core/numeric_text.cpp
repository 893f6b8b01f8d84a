#include "core/numeric_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace varnelo {

namespace {

bool is_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Decimal exponent of the leading significant digit, used to tell an
// overflowing text from one that merely underflows to zero.
struct ScannedNumber {
    std::string ascii; // sign, digits, point and exponent, ready for from_chars
    bool negative = false;
    bool any_nonzero_digit = false;
    long long leading_digit_exponent = 0;
};

std::optional<ScannedNumber> scan(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    if (begin == end)
        return std::nullopt;

    ScannedNumber number;
    qsizetype i = begin;
    if (text[i] == u'+' || text[i] == u'-') {
        number.negative = text[i] == u'-';
        ++i;
    }
    if (number.negative)
        number.ascii.push_back('-');

    qsizetype digits = 0;
    bool seen_point = false;
    long long digits_before_point = 0;
    long long first_nonzero_position = -1; // index among all mantissa digits
    long long mantissa_digit_index = 0;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (is_digit(c)) {
            if (c != u'0' && first_nonzero_position < 0)
                first_nonzero_position = mantissa_digit_index;
            if (!seen_point)
                ++digits_before_point;
            ++mantissa_digit_index;
            ++digits;
            number.ascii.push_back(char(c.unicode()));
        } else if (c == u'.' && !seen_point) {
            seen_point = true;
            number.ascii.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;

    long long exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        number.ascii.push_back('e');
        ++i;
        bool exponent_negative = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            exponent_negative = text[i] == u'-';
            if (exponent_negative)
                number.ascii.push_back('-');
            ++i;
        }
        qsizetype exponent_digits = 0;
        for (; i < end && is_digit(text[i]); ++i) {
            ++exponent_digits;
            number.ascii.push_back(char(text[i].unicode()));
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        if (exponent_digits == 0)
            return std::nullopt;
        if (exponent_negative)
            exponent = -exponent;
    }
    if (i != end)
        return std::nullopt;

    number.any_nonzero_digit = first_nonzero_position >= 0;
    if (number.any_nonzero_digit)
        number.leading_digit_exponent = digits_before_point - 1 - first_nonzero_position + exponent;
    return number;
}

QString trimmed_general(std::array<char, 64>& buffer, char* end) {
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    // Exponent form as the operator knows it from desktop calculators: "1E+16".
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        text[e] = u'E';
        // Two exponent digits at least: "1E-05".
        const qsizetype digits_at = e + 2;
        if (text.size() - digits_at == 1)
            text.insert(digits_at, u'0');
    }
    return text;
}

} // namespace

std::optional<double> parse_numeric_text(QStringView text) {
    const auto number = scan(text);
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
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    return trimmed_general(buffer, result.ptr);
}

QString number_text(float value) {
    if (value == 0.0f)
        return QStringLiteral("0");
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 7);
    return trimmed_general(buffer, result.ptr);
}

} // namespace varnelo
