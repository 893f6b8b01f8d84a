// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Turns two million typical results into text, as one whole process:
//   bench_number_text ours    the program's number_text
//   bench_number_text qt      QString::number(v, 'g', 15) with "E" and no "-0"
//   bench_number_text floor   the shortest round-trip digits (std::to_chars)
//                             made into a QString: the least any conversion does
// Prints the total length of the texts, so that nothing is optimised away.
#include "core/numeric_text.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Half of them rounded to three places as the window shows them, half
// unrounded with all their digits, as with a fractional number of places.
std::vector<double> typical_results(int count) {
    std::vector<double> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double reading = double(i % 400'001 - 200'000) / 1000.0;
        values.push_back(i % 2 ? reading : reading * std::sqrt(2.0) / 3.0);
    }
    return values;
}

QString qt_general(double value) {
    if (value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15).replace(u'e', u'E');
}

QString shortest_digits(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "";
    QString (*convert)(double) = nullptr;
    if (std::strcmp(mode, "ours") == 0)
        convert = [](double v) { return varnelo::number_text(v); };
    else if (std::strcmp(mode, "qt") == 0)
        convert = qt_general;
    else if (std::strcmp(mode, "floor") == 0)
        convert = shortest_digits;
    if (!convert) {
        std::fprintf(stderr, "usage: %s ours|qt|floor\n", argv[0]);
        return 2;
    }
    long long total = 0;
    for (double v : typical_results(2'000'000))
        total += convert(v).size();
    std::printf("%lld\n", total);
    return 0;
}
