// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The ISO 286-1 tables, in micrometres, for the nominal size steps up to
// 500 mm, from which the limits of every class here follow. Each step runs
// from just over the size before it up to and including its own: 30 mm
// belongs to "over 18 up to 30", 30.001 mm to "over 30 up to 50". The finer
// steps the standard gives for some letters (10–14 and 14–18, …) carry the
// same values for every letter here.

#include "core/tolerance/iso_tolerance.h"

#include <QRegularExpression>

#include <array>

namespace varnelo {

namespace {

constexpr int steps = 13;
using Row = std::array<int, steps>;

constexpr std::array<Nanometres, steps> step_upper_mm = {3,   6,   10,  18,  30,  50, 80,
                                                         120, 180, 250, 315, 400, 500};

// Standard tolerance grades IT4 to IT11. IT4 only for the Δ of grade 5.
constexpr int lowest_grade = 4;
constexpr std::array<Row, 8> standard_tolerance = {{
    {3, 4, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20},                  // IT4
    {4, 5, 6, 8, 9, 11, 13, 15, 18, 20, 23, 25, 27},                // IT5
    {6, 8, 9, 11, 13, 16, 19, 22, 25, 29, 32, 36, 40},              // IT6
    {10, 12, 15, 18, 21, 25, 30, 35, 40, 46, 52, 57, 63},           // IT7
    {14, 18, 22, 27, 33, 39, 46, 54, 63, 72, 81, 89, 97},           // IT8
    {25, 30, 36, 43, 52, 62, 74, 87, 100, 115, 130, 140, 155},      // IT9
    {40, 48, 58, 70, 84, 100, 120, 140, 160, 185, 210, 230, 250},   // IT10
    {60, 75, 90, 110, 130, 160, 190, 220, 250, 290, 320, 360, 400}, // IT11
}};

// Fundamental deviations of the shafts: the upper deviation es of f and g,
// the lower deviation ei of k (grades 4 to 7; 0 for the others), m, n, p.
constexpr Row shaft_f = {-6, -10, -13, -16, -20, -25, -30, -36, -43, -50, -56, -62, -68};
constexpr Row shaft_g = {-2, -4, -5, -6, -7, -9, -10, -12, -14, -15, -17, -18, -20};
constexpr Row shaft_k = {0, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5};
constexpr Row shaft_m = {2, 4, 6, 7, 8, 9, 11, 13, 15, 17, 20, 21, 23};
constexpr Row shaft_n = {4, 8, 10, 12, 15, 17, 20, 23, 27, 31, 34, 37, 40};
constexpr Row shaft_p = {6, 12, 15, 18, 22, 26, 32, 37, 43, 50, 56, 62, 68};

constexpr int step_250_to_315 = 10;

int tolerance(int grade, int step) {
    return standard_tolerance[std::size_t(grade - lowest_grade)][std::size_t(step)];
}

// The hole's Δ: what K, M, N (to grade 8) and P (to grade 7) add to the
// shaft's deviation mirrored, so that a hole of one grade fits a shaft of the
// next finer grade as the same letters one grade apart would. Up to 3 mm, 0.
int delta(int grade, int step) {
    return step == 0 ? 0 : tolerance(grade, step) - tolerance(grade - 1, step);
}

struct ParsedClass {
    QString letters;
    int grade = 0;
};

std::optional<ParsedClass> parse_class(QStringView text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(F|G|H|JS|K|M|N|P|f|g|h|js|k|m|n|p)(5|6|7|8|9|10|11)$"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    return ParsedClass{match.captured(1), match.captured(2).toInt()};
}

// Upper and lower deviation in micrometres, doubled so that JS and js of an
// odd grade stay whole.
std::pair<int, int> doubled_deviations(const QString& letters, int grade, int step) {
    const int it = tolerance(grade, step);
    const auto at = [step](const Row& row) { return row[std::size_t(step)]; };
    const auto from_upper = [it](int upper) { return std::pair{2 * upper, 2 * (upper - it)}; };
    const auto from_lower = [it](int lower) { return std::pair{2 * (lower + it), 2 * lower}; };
    const bool with_delta = grade <= 8;
    if (letters == u"f")
        return from_upper(at(shaft_f));
    if (letters == u"g")
        return from_upper(at(shaft_g));
    if (letters == u"h")
        return from_upper(0);
    // ±IT/2, half micrometres kept, as the tables of limits print them
    // (JS9 over 10 up to 18 mm: ±21.5 µm).
    if (letters == u"js" || letters == u"JS")
        return {it, -it};
    if (letters == u"k")
        return from_lower(grade <= 7 ? at(shaft_k) : 0);
    if (letters == u"m")
        return from_lower(at(shaft_m));
    if (letters == u"n")
        return from_lower(at(shaft_n));
    if (letters == u"p")
        return from_lower(at(shaft_p));
    if (letters == u"F")
        return from_lower(-at(shaft_f));
    if (letters == u"G")
        return from_lower(-at(shaft_g));
    if (letters == u"H")
        return from_lower(0);
    if (letters == u"K")
        return from_upper(with_delta ? -at(shaft_k) + delta(grade, step) : 0);
    if (letters == u"M") {
        // The standard's exception: −9 µm where the rule gives −11.
        if (grade == 6 && step == step_250_to_315)
            return from_upper(-9);
        return from_upper(-at(shaft_m) + (with_delta ? delta(grade, step) : 0));
    }
    if (letters == u"N")
        return from_upper(with_delta || step == 0 ? -at(shaft_n) + delta(grade, step) : 0);
    // P
    return from_upper(-at(shaft_p) + (grade <= 7 ? delta(grade, step) : 0));
}

} // namespace

std::variant<IsoDeviations, IsoLookupFailure> iso_deviations(QStringView tolerance_class,
                                                             Nanometres nominal) {
    const std::optional<ParsedClass> parsed = parse_class(tolerance_class);
    if (!parsed)
        return IsoLookupFailure::unknown_class;
    constexpr Nanometres per_mm = 1'000'000;
    if (nominal <= 0 || nominal > step_upper_mm.back() * per_mm)
        return IsoLookupFailure::size_outside_table;
    // Grades above 8 of N are not given up to 1 mm.
    if (parsed->letters == u"N" && parsed->grade > 8 && nominal <= per_mm)
        return IsoLookupFailure::class_not_given_for_size;
    int step = 0;
    while (nominal > step_upper_mm[std::size_t(step)] * per_mm)
        ++step;
    const auto [upper, lower] = doubled_deviations(parsed->letters, parsed->grade, step);
    constexpr Nanometres half_micrometre = 500;
    return IsoDeviations{upper * half_micrometre, lower * half_micrometre,
                         parsed->letters.front().isUpper()};
}

} // namespace varnelo
