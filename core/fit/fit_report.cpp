// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/fit_report.h"

#include "core/circle_calc.h"
#include "core/numeric_text.h"
#include "core/places_rounder.h"
#include "core/tolerance/tolerance_report.h"

#include <algorithm>
#include <cmath>

namespace varnelo {

namespace {

// The window's own checks keep their titles and icons; these of
// the multi-point dialog say what is wrong, with a warning's icon.
Message character_error(const QString& prompt, const QString& title) {
    return {prompt, title, MessageIcon::warning};
}

// Used both when PlacesRounder rejects the places and when any rounded figure comes out
// non-finite.
Message rounding_error(const QString& places) {
    return {QStringLiteral("小数桁数「%1」では結果を丸められません。\n"
                           "小数桁数を 0 から 9 の範囲で選んでください。")
                .arg(places),
            QStringLiteral("計算エラーです"), MessageIcon::warning};
}

// The places the window's list offers: the whole numbers 0 to 9.
constexpr double most_places = 9;

Message places_error(const FitOptions& options) {
    return {QStringLiteral("%1「%2」は使えません。\n"
                           "小数桁数は 0 から 9 の整数で指定してください。")
                .arg(options.places_name, options.decimal_places.trimmed()),
            QStringLiteral("小数桁数が使えません"), MessageIcon::warning};
}

Message coarse_places_error(const FitOptions& options, const QString& reason) {
    return {QStringLiteral("%1「%2」: %3")
                .arg(options.places_name, options.decimal_places.trimmed(), reason),
            QStringLiteral("小数桁数が使えません"), MessageIcon::warning};
}

Message negative_tip_error(const FitOptions& options) {
    return {QStringLiteral("%1「%2」は使えません。\n"
                           "接触子の直径は 0 以上で指定してください"
                           "（0 は座標が接触子の分を補正済みのとき）。")
                .arg(options.tip_name, options.tip_diameter.trimmed()),
            QStringLiteral("接触子直径が使えません"), MessageIcon::warning};
}

Message no_diameter_error(const QString& diameter, const QString& traced,
                          const FitOptions& options) {
    return {QStringLiteral("接触子直径で補正した直径が 0 以下になります: %1\n"
                           "（%2: 接触子中心の軌跡の直径 %3、接触子直径 %4）\n"
                           "測定モードと接触子直径を確かめてください。")
                .arg(diameter, options.mode, traced, options.tip_diameter.trimmed()),
            QStringLiteral("直径が 0 以下です"), MessageIcon::warning};
}

// The arc covered in whole degrees; a warning for less than 90° never
// reads 90°.
double shown_arc_degrees(const CircleFit& fit) {
    // With short_arc set, the rounded arc is capped one degree below short_arc_degrees, so an arc
    // just under the threshold that rounds up to it still reads below it.
    const double arc = std::round(fit.arc_degrees);
    return fit.short_arc ? std::min(arc, short_arc_degrees - 1) : arc;
}

} // namespace

QString roundness_not_measurable_text() {
    return QStringLiteral("測定不可（3点）");
}

QString fixed_number_text(double value, int places) {
    QString text = number_text(value);
    // The window's own texts keep the general conversion's exponent form;
    // here a roundness of 7.29E-05 would be easily misread on the floor.
    if (!text.contains(u'E') || !std::isfinite(value) || std::fabs(value) >= 1e15)
        return text;
    // Fixed notation with trailing zeros and any bare point removed, e.g. 0.5 at 3 places gives
    // "0.500" and then "0.5"; 7.29E-05 at 6 places gives "0.000073".
    text = QString::number(value, 'f', places);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative value that rounds to zero, e.g. -0.0000001 at 3 places, becomes "-0.000",
    // is trimmed to "-0", and is shown as "0".
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

QString plain_number_text(double value) {
    const QString text = number_text(value);
    if (!text.contains(u'E') || !std::isfinite(value) || std::fabs(value) >= 1e15)
        return text;
    // Below 1E-4: as many places as keep its 15 significant digits.
    const int leading = int(std::floor(std::log10(std::fabs(value))));
    return fixed_number_text(value, std::clamp(14 - leading, 0, 330));
}

double corrected_diameter(double traced_diameter, const QString& mode, double tip) {
    // Only the inner-diameter mode adds the tip; every other mode text subtracts it. fit_figures
    // rejects unknown modes before this is reached.
    return mode == inner_diameter_mode() ? traced_diameter + tip : traced_diameter - tip;
}

std::variant<FitFigures, Message> fit_figures(const CircleFit& fit,
                                              const std::vector<ProbedPoint>& points,
                                              const FitOptions& options, bool per_point) {
    // The checks run in a fixed order (mode, tip text, tip sign, places text, places range,
    // rounder, tolerance), and the first failure is returned alone.
    if (auto problem = unknown_mode_message(options.mode))
        return *problem;
    const auto tip = parse_numeric_text(options.tip_diameter);
    if (!tip)
        return character_error(options.tip_name + QStringLiteral("に数字を認識できません"),
                               QStringLiteral("接触子直径が数字ではありません"));
    if (*tip < 0)
        return negative_tip_error(options);
    const auto places = parse_numeric_text(options.decimal_places);
    if (!places)
        return character_error(options.places_name + QStringLiteral("に数字を認識できません"),
                               QStringLiteral("小数桁数が数字ではありません"));
    // Not the window's own rule (any number, fractions and negatives used
    // as typed): 1.5 places gave every digit, -1 tens.
    if (*places < 0 || *places > most_places || *places != std::floor(*places))
        return places_error(options);
    const PlacesRounder round(*places);
    if (!round.usable())
        return rounding_error(options.decimal_places);
    if (options.tolerance) {
        // The typed places text, not the parsed number, is checked against the tolerance, so a
        // verdict is never given at a precision too coarse for it.
        if (const auto coarse = too_coarse_for_verdict(*options.tolerance, options.decimal_places))
            return coarse_places_error(options, *coarse);
    }

    // Each text() call adds to all_finite, but it is checked only after every figure is built; the
    // diameter check can still return first.
    bool all_finite = true;
    const int whole_places = int(*places);
    const auto text = [&](double value) {
        const double rounded = round(value);
        all_finite = all_finite && std::isfinite(rounded);
        return fixed_number_text(rounded, whole_places);
    };
    const FittedCircle& c = fit.least_squares;
    // Twice the radius, as the window doubles the radius to point 1.
    const double traced = 2 * c.r;
    FitFigures f;
    f.centre_x = text(c.cx);
    f.centre_y = text(c.cy);
    const double diameter = corrected_diameter(traced, options.mode, *tip);
    f.diameter = text(diameter);
    f.traced_diameter = text(traced);
    // Negated comparisons also refuse NaN and a diameter that rounds to zero, e.g. 0.004 at 2
    // places rounds to 0 and is refused.
    if (!(diameter > 0) || !(round(diameter) > 0))
        return no_diameter_error(f.diameter, f.traced_diameter, options);
    f.roundness_least_squares = fit.roundness_measurable ? text(fit.roundness_least_squares)
                                                         : roundness_not_measurable_text();
    f.roundness_minimum_zone = fit.roundness_measurable ? text(fit.minimum_zone.separation())
                                                        : roundness_not_measurable_text();
    f.zone_centre_x = text(fit.minimum_zone.cx);
    f.zone_centre_y = text(fit.minimum_zone.cy);
    // The mode decides bore or shaft for the mating circles and the tip correction; the shown
    // diameter text is what the least-squares verdict is judged on.
    f.references = reference_figures(fit_references(fit, points), fit.roundness_measurable,
                                     options.mode == inner_diameter_mode(), *tip, whole_places,
                                     f.diameter, options.tolerance);
    f.arc_degrees = number_text(shown_arc_degrees(fit));
    f.point_count = points.size();
    const auto worst = std::size_t(fit.worst_point);
    // The worst-point texts are filled only for an index that is non-negative and inside both the
    // points and the deviations; otherwise they stay empty.
    if (fit.worst_point >= 0 && worst < points.size() && worst < fit.deviations.size()) {
        f.worst_x = plain_number_text(points[worst].x);
        f.worst_y = plain_number_text(points[worst].y);
        f.worst_deviation = text(fit.deviations[worst]);
    }
    // With per_point false the per-point lists stay empty, and fit_report_lines then prints the
    // worst point alone. A missing deviation is shown as 0.
    for (std::size_t i = 0; per_point && i < points.size(); ++i) {
        f.point_x.push_back(plain_number_text(points[i].x));
        f.point_y.push_back(plain_number_text(points[i].y));
        f.deviations.push_back(text(i < fit.deviations.size() ? fit.deviations[i] : 0));
    }
    if (!all_finite)
        return rounding_error(options.decimal_places);
    return f;
}

// The warnings come in a fixed order: roundness, short arc, then a zone centre near a line.
std::vector<FitWarning> fit_warnings(const CircleFit& fit) {
    std::vector<FitWarning> warnings;
    if (!fit.roundness_measurable)
        warnings.push_back({FitWarning::Kind::roundness_not_measurable});
    if (fit.short_arc)
        warnings.push_back(
            {FitWarning::Kind::short_arc, int(shown_arc_degrees(fit)), fit.diameter_shift});
    if (fit.minimum_zone.unbounded_search)
        warnings.push_back({FitWarning::Kind::zone_centre_near_line});
    return warnings;
}

QString fit_warning_text(const FitWarning& warning) {
    switch (warning.kind) {
    case FitWarning::Kind::roundness_not_measurable:
        return QStringLiteral("注意: 3点を通る円はどの点からも離れないため、真円度は"
                              "求められません。真円度には4点以上を測ってください。");
    case FitWarning::Kind::short_arc:
        return QStringLiteral("注意: 測定点は円周の %1° しか覆っていません。"
                              "直径の精度は低くなります（1点が半径方向に 1 µm ずれると、"
                              "直径は最大 %2 µm 変わります）。")
            .arg(warning.arc_degrees)
            .arg(two_digit_text(warning.diameter_shift * 1000));
    case FitWarning::Kind::zone_centre_near_line:
        return QStringLiteral("注意: 測定点がほぼ直線上に並ぶため、最小領域円の2円より"
                              "狭い直線の帯に収まる可能性があります（中心が遠いほど円は"
                              "直線に近づきます）。");
    }
    // Reached only for a kind value outside the three named ones.
    return QString();
}

QStringList fit_warning_texts(const std::vector<FitWarning>& warnings) {
    QStringList texts;
    for (const FitWarning& warning : warnings)
        texts << fit_warning_text(warning);
    return texts;
}

QStringList fit_report_lines(const CircleFit& fit, const FitFigures& f, const FitOptions& options) {
    QStringList lines;
    // The report order is fixed: header, count, tip, least-squares result and roundness, zone
    // roundness and centre, references, warnings, then the points.
    lines << options.mode + QStringLiteral("ﾃﾞｰﾀー  多点測定")
          << QStringLiteral("測定点数:") + QString::number(f.point_count)
          << QStringLiteral("接触子直径:") + options.tip_diameter
          << QStringLiteral("中心計算結果(最小二乗円)\tx:%1\ty:%2\t直径:%3")
                 .arg(f.centre_x, f.centre_y, f.diameter)
          << QStringLiteral("真円度(最小二乗円):%1\t接触子中心の軌跡について")
                 .arg(f.roundness_least_squares)
          << QStringLiteral("真円度(最小領域円):%1\t接触子中心の軌跡について")
                 .arg(f.roundness_minimum_zone)
          << QStringLiteral("最小領域円の中心\tx:%1\ty:%2").arg(f.zone_centre_x, f.zone_centre_y)
          << reference_report_lines(f.references) << fit_warning_texts(fit_warnings(fit));
    // Deviations that do not match the point count mean per_point was false, so only the worst
    // point is listed, numbered from 1.
    if (f.deviations.size() != f.point_count) {
        if (fit.worst_point >= 0) {
            lines << QStringLiteral("最大偏差\t点%1\tx:%2\ty:%3\t偏差:%4")
                         .arg(QString::number(fit.worst_point + 1), f.worst_x, f.worst_y,
                              f.worst_deviation);
        }
        return lines;
    }
    for (std::size_t i = 0; i < f.deviations.size(); ++i) {
        QString line =
            QStringLiteral("点%1\tx:%2\ty:%3\t偏差:%4")
                .arg(QString::number(i + 1), f.point_x[i], f.point_y[i], f.deviations[i]);
        // The worst point is marked on its own line in the full list.
        if (int(i) == fit.worst_point)
            line += QStringLiteral("\t最大偏差");
        lines << line;
    }
    return lines;
}

QString fit_report_text(const QStringList& lines) {
    // Lines are joined with CRLF and no line ending follows the last one.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace varnelo
