// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"

#include "core/numeric_text.h"
#include "core/places_rounder.h"

#include <QStringBuilder>

#include <cfloat>
#include <cmath>
#include <optional>
#include <variant>

namespace varnelo {

namespace {

const QString straight_line_title = QStringLiteral("直線エラーです");
const QString character_error_title = QStringLiteral("文字エラーです");
const QString calculation_error_title = QStringLiteral("計算エラーです");

CalculationOutcome rejection(const QString& prompt, const QString& title) {
    CalculationOutcome outcome;
    outcome.kind = CalculationOutcome::Kind::rejected;
    outcome.message = {prompt, title, MessageIcon::question};
    return outcome;
}

CalculationOutcome collinear_rejection() {
    auto outcome = rejection(
        QStringLiteral("3点が一直線上にあるか、2点が同じ位置にあるため、円を計算できません。\n"
                       "測定点を確認してください。"),
        straight_line_title);
    outcome.arithmetic_failure = true;
    return outcome;
}

CalculationOutcome overflow_rejection() {
    CalculationOutcome outcome;
    outcome.kind = CalculationOutcome::Kind::rejected;
    outcome.message = {QStringLiteral("入力値が大きすぎるため、計算できません。\n"
                                      "測定値と接触子直径を確認してください。"),
                       calculation_error_title, MessageIcon::warning};
    outcome.arithmetic_failure = true;
    return outcome;
}

double square(double v) {
    return std::pow(v, 2);
}

struct Point {
    double x, y;
};

// The seven inputs as numbers.
struct MeasuredValues {
    Point p1, p2, p3;
    double tip = 0;
};

// Converts the seven texts in the order the operator is told about them:
// the X values, then the Y values, then the tip diameter. Gives the
// rejection of the first text that is not a number.
std::variant<MeasuredValues, CalculationOutcome> parse_values(const MeasurementInput& in) {
    MeasuredValues v;
    const struct {
        const QString& text;
        double& value;
        const char16_t* prompt;
    } conversions[] = {
        {in.x1, v.p1.x, u"X１に数字を認識できません"},
        {in.x2, v.p2.x, u"X２に数字を認識できません"},
        {in.x3, v.p3.x, u"X３に数字を認識できません"},
        {in.y1, v.p1.y, u"Y１に数字を認識できません"},
        {in.y2, v.p2.y, u"Y２に数字を認識できません"},
        {in.y3, v.p3.y, u"Y３に数字を認識できません"},
        {in.tip_diameter, v.tip, u"接触子直径に数字を認識できません"},
    };
    for (const auto& conversion : conversions) {
        const auto parsed = parse_numeric_text(conversion.text);
        if (!parsed)
            return rejection(QString::fromUtf16(conversion.prompt), character_error_title);
        conversion.value = *parsed;
    }
    return v;
}

// The two chords whose perpendicular bisectors meet in the centre: (a, b)
// and (c, e), chosen so that the second is never horizontal.
struct Chords {
    Point a, b, c, e;
};

std::optional<Chords> select_chords(Point p1, Point p2, Point p3) {
    if (p2.y - p3.y != 0)
        return Chords{p1, p2, p2, p3};
    if (p1.y - p2.y != 0)
        return Chords{p2, p3, p1, p2};
    return std::nullopt;
}

// The three points lie on one line, or two of them coincide, when the cross
// product of the two chords from P1 vanishes relative to their lengths. The
// tolerance covers the rounding of the cross product itself, so points that
// are collinear as typed are caught even when the centre formula's divisor
// comes out as a tiny non-zero number.
enum class Shape { circle, collinear, overflow };
Shape classify(Point p1, Point p2, Point p3) {
    const double ax = p2.x - p1.x, ay = p2.y - p1.y;
    const double bx = p3.x - p1.x, by = p3.y - p1.y;
    const double cross = ax * by - ay * bx;
    const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
    if (!std::isfinite(cross) || !std::isfinite(scale))
        return Shape::overflow;
    if (std::fabs(cross) <= 16 * DBL_EPSILON * scale)
        return Shape::collinear;
    return Shape::circle;
}

// The grouping below fixes the order of the floating-point operations, and
// with it the last bits of every result. The chords are known not to be
// parallel (classify), so the divisor is not zero.
Point centre_of(const Chords& ch) {
    const Point a = ch.a, b = ch.b, c = ch.c, e = ch.e;
    const double k1 = ((square(a.x) - square(b.x)) + square(a.y)) - square(b.y);
    const double k2 = ((square(c.x) - square(e.x)) + square(c.y)) - square(e.y);
    const double divisor = 2 * ((a.x - b.x) - ((a.y - b.y) * (c.x - e.x)) / (c.y - e.y));
    const double cx = (k1 - ((a.y - b.y) * k2) / (c.y - e.y)) / divisor;
    const double cy =
        ((((square(c.x) - square(e.x)) - (2 * (c.x - e.x)) * cx) + square(c.y)) - square(e.y)) /
        (2 * (c.y - e.y));
    return {cx, cy};
}

} // namespace

std::optional<std::pair<double, double>> three_point_centre(double x1, double y1, double x2,
                                                            double y2, double x3, double y3) {
    const auto chords = select_chords({x1, y1}, {x2, y2}, {x3, y3});
    if (!chords)
        return std::nullopt;
    const Point centre = centre_of(*chords);
    return std::pair{centre.x, centre.y};
}

std::optional<Message> unknown_mode_message(const QString& mode) {
    // A bore computed as a shaft would be off by twice the tip: a mode that
    // is neither of the two is refused, never taken for one of them.
    if (mode == inner_diameter_mode() || mode == outer_diameter_mode())
        return std::nullopt;
    return Message{
        QStringLiteral("計測モードは「内径計測」か「外径計測」のどちらかを選んでください。"),
        QStringLiteral("計測モードエラーです"), MessageIcon::question};
}

CalculationOutcome compute_circle(const MeasurementInput& in) {
    if (in.x1.isEmpty() || in.x2.isEmpty() || in.x3.isEmpty() || in.y1.isEmpty() ||
        in.y2.isEmpty() || in.y3.isEmpty()) {
        CalculationOutcome outcome;
        outcome.kind = CalculationOutcome::Kind::missing_input;
        outcome.message = {QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです"), QString(),
                           MessageIcon::none};
        return outcome;
    }

    auto parsed = parse_values(in);
    if (auto* rejected = std::get_if<CalculationOutcome>(&parsed))
        return std::move(*rejected);
    const MeasuredValues& v = std::get<MeasuredValues>(parsed);

    if ((in.x1 == in.x2 && in.x2 == in.x3) || (in.y1 == in.y2 && in.y2 == in.y3))
        return rejection(QStringLiteral("x1 x2 x3 が同じで  エラー"), straight_line_title);

    if (auto problem = unknown_mode_message(in.mode))
        return rejection(problem->prompt, problem->title);

    const auto chords = select_chords(v.p1, v.p2, v.p3);
    if (!chords)
        return rejection(QStringLiteral("y1 y2 y3 が同じで  エラー"), straight_line_title);

    switch (classify(v.p1, v.p2, v.p3)) {
    case Shape::collinear:
        return collinear_rejection();
    case Shape::overflow:
        return overflow_rejection();
    case Shape::circle:
        break;
    }

    const Point centre = centre_of(*chords);
    const double traced = 2 * std::sqrt(square(v.p1.x - centre.x) + square(v.p1.y - centre.y));
    const double dia = in.mode == inner_diameter_mode() ? traced + v.tip : traced - v.tip;

    CalculationOutcome outcome;
    outcome.kind = CalculationOutcome::Kind::computed;
    outcome.result = {centre.x, centre.y, dia, v.p3.x - centre.x, v.p3.y - centre.y};
    const CircleResult& r = outcome.result;
    for (double value : {r.cx, r.cy, r.dia, r.ox, r.oy, traced}) {
        if (!std::isfinite(value))
            return overflow_rejection();
    }
    return outcome;
}

namespace {

// Names what could not be rounded: the number of places itself, or else the
// first result too large to round to that many places (a huge tip diameter
// makes only the diameter overflow).
std::optional<Message> rounding_failure(const QString& places_text, const PlacesRounder& round,
                                        const CircleResult& rounded) {
    if (!round.usable()) {
        return Message{QStringLiteral("小数桁数「%1」では結果を丸められません。\n"
                                      "小数桁数を 0 から 9 の範囲で選んでください。")
                           .arg(places_text),
                       calculation_error_title, MessageIcon::warning};
    }
    const struct {
        double value;
        const char16_t* name;
        const char16_t* advice;
    } results[] = {
        {rounded.cx, u"中心X", u"測定値を確認してください。"},
        {rounded.cy, u"中心Y", u"測定値を確認してください。"},
        {rounded.dia, u"直径", u"接触子直径と測定値を確認してください。"},
        {rounded.ox, u"新x3座標値", u"測定値を確認してください。"},
        {rounded.oy, u"新y3座標値", u"測定値を確認してください。"},
    };
    for (const auto& result : results) {
        if (!std::isfinite(result.value)) {
            return Message{
                QStringLiteral("%1の計算結果を小数桁数「%2」で丸めると、数値の範囲を超えます。\n%3")
                    .arg(QString::fromUtf16(result.name), places_text,
                         QString::fromUtf16(result.advice)),
                calculation_error_title, MessageIcon::warning};
        }
    }
    return std::nullopt;
}

struct ResultTexts {
    QString cx, cy, dia, ox, oy;
};

ResultTexts texts_of(const CircleResult& r) {
    return {number_text(r.cx), number_text(r.cy), number_text(r.dia), number_text(r.ox),
            number_text(r.oy)};
}

// One line of the report per line of the expression; QStringBuilder joins
// the pieces in a single allocation, as the report is made on every click.
QString report_from_texts(const MeasurementInput& in, const ResultTexts& t, bool shown) {
    const QStringView offsets_line = shown ? QStringView(u"\r\n新x3座標値:") : QStringView();
    const QStringView offset_y_label = shown ? QStringView(u"\t新y3座標値:") : QStringView();
    // clang-format off
    return in.mode % u"ﾃﾞｰﾀー"
        % u"\r\n計測値  x1:" % in.x1 % u"\t    y1:" % in.y1
        % u"\r\n計測値  x2:" % in.x2 % u"\t    y2:" % in.y2
        % u"\r\n計測値  x3:" % in.x3 % u"\t    y3:" % in.y3
        % u"\r\n計測子  径:" % in.tip_diameter
        % u"\r\n中心計算結果\tx:" % t.cx % u"\ty:" % t.cy % u"\t直径:" % t.dia
        % offsets_line % (shown ? QStringView(t.ox) : QStringView())
            % offset_y_label % (shown ? QStringView(t.oy) : QStringView());
    // clang-format on
}

} // namespace

RoundingOutcome round_and_report(const MeasurementInput& in, const CircleResult& unrounded,
                                 bool shown) {
    RoundingOutcome outcome;
    const auto places = parse_numeric_text(in.decimal_places);
    if (!places)
        return outcome;

    const PlacesRounder round(*places);
    const CircleResult rounded{round(unrounded.cx), round(unrounded.cy), round(unrounded.dia),
                               round(unrounded.ox), round(unrounded.oy)};
    if (auto failure = rounding_failure(in.decimal_places, round, rounded)) {
        outcome.failure = std::move(failure);
        return outcome;
    }

    ResultTexts texts = texts_of(rounded);
    ResultDisplay display;
    display.report = report_from_texts(in, texts, shown);
    display.centre_x = std::move(texts.cx);
    display.centre_y = std::move(texts.cy);
    display.diameter = std::move(texts.dia);
    display.offset_x = std::move(texts.ox);
    display.offset_y = std::move(texts.oy);
    display.offsets_visible = shown;
    outcome.display = std::move(display);
    return outcome;
}

} // namespace varnelo
