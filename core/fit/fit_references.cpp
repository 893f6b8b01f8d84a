// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/fit/fit_references.h"

#include "core/fit/fit_report.h"
#include "core/places_rounder.h"
#include "core/tolerance/tolerance_report.h"

#include <algorithm>
#include <cmath>

namespace varnelo {

namespace {

// A length to `places` decimals, but never coarser than the nanometre the
// limits are exact to.
QString length_text(double value, int places) {
    // A places setting below 6 is raised to 6 before rounding, e.g. places 3 and 0.0123456 give
    // scale 1e6, round(12345.6)=12346, so 0.012346 is formatted.
    const int shown = std::max(places, 6);
    const double scale = std::pow(10.0, shown);
    return fixed_number_text(std::round(value * scale) / scale, shown);
}

QString signed_text(double value, int places) {
    const QString text = length_text(value, places);
    // A plus sign goes only on a positive value whose text is not "0", so a deviation that rounds
    // away reads "0" rather than "+0"; negatives already carry their minus sign.
    return value > 0 && text != u"0" ? u'+' + text : text;
}

std::optional<VerdictFigures> verdict_on(const ToleranceLimits& limits, const QString& diameter,
                                         int places) {
    // The diameter is judged from its shown text, so the verdict agrees with the figure on screen;
    // a text that judge_diameter cannot read gives no verdict at all.
    const std::optional<DiameterVerdict> judged = judge_diameter(limits, diameter);
    if (!judged)
        return std::nullopt;
    VerdictFigures v;
    v.verdict = judged->verdict;
    v.diameter = diameter;
    v.deviation = signed_text(judged->deviation, places);
    v.limit_distance = length_text(judged->limit_distance, places);
    // Ties go to the upper limit, e.g. limits 10.000 to 10.020 and a floor of 10.010 give 0.010 <=
    // 0.010, so upper. When the text cannot be read, upper_nearer stays false.
    if (const std::optional<LengthReading> shown = read_length(diameter))
        v.upper_nearer = limits.upper() - shown->floor <= shown->floor - limits.lower();
    return v;
}

QString limit_distance_field(const VerdictFigures& v) {
    // Above and below name the limit that was passed; within breaks out to the wording for
    // whichever limit is nearer.
    switch (v.verdict) {
    case Verdict::above:
        return QStringLiteral("上限超過:") + v.limit_distance;
    case Verdict::below:
        return QStringLiteral("下限不足:") + v.limit_distance;
    case Verdict::within:
        break;
    }
    return (v.upper_nearer ? QStringLiteral("上限まで:") : QStringLiteral("下限まで:")) +
           v.limit_distance;
}

QString verdict_line(const QString& reference, const std::optional<VerdictFigures>& v) {
    const QString head = QStringLiteral("判定(%1の直径):").arg(reference);
    // Without a verdict the line says which reference could not be found, in place of the figures.
    if (!v)
        return head + QStringLiteral("判定できません（%1が求められません）").arg(reference);
    return head +
           QStringLiteral("%1\t直径:%2\t偏差:%3\t%4")
               .arg(verdict_text(v->verdict), v->diameter, v->deviation, limit_distance_field(*v));
}

// Function-local statics are built once and returned by reference; both names appear in several
// report lines.
const QString& inscribed_name() {
    static const QString name = QStringLiteral("最大内接円");
    return name;
}

const QString& circumscribed_name() {
    static const QString name = QStringLiteral("最小外接円");
    return name;
}

} // namespace

FitReferences fit_references(const CircleFit& fit, const std::vector<ProbedPoint>& points) {
    FitReferences r;
    // An arc of exactly 180 degrees does not count as around, so neither mating circle is sought
    // for it.
    r.around = fit.arc_degrees > 180;
    if (r.around) {
        // Both mating circles and the circumscribed roundness are computed only when around;
        // otherwise the circumscribed roundness is NaN and the inscribed circle keeps its default
        // value.
        r.circumscribed = minimum_circumscribed_circle(points);
        r.inscribed = maximum_inscribed_circle(points);
        r.roundness_circumscribed = peak_to_valley(points, r.circumscribed);
    } else {
        r.roundness_circumscribed = NAN;
    }
    // Roundness about the inscribed circle is computed only when its kind is found; otherwise it
    // is NaN, which reference_figures turns into an empty text.
    r.roundness_inscribed = r.inscribed.kind == InscribedCircle::Kind::found
                                ? peak_to_valley(points, r.inscribed.circle)
                                : NAN;
    const FittedCircle& c = fit.least_squares;
    // Uncertainty is worked out about the least-squares centre and radius; when it is unset,
    // reference_figures leaves every uncertainty text empty.
    r.uncertainty = least_squares_uncertainty(points, {c.cx, c.cy}, c.r);
    return r;
}

QString no_mating_circle_text(bool around) {
    // The wording depends on why there is no circle: when around, the points fail to enclose the
    // centre; when not, they cover half the circle or less.
    return around ? QStringLiteral("求められません（測定点が中心を囲んでいません）")
                  : QStringLiteral("求められません（測定点が円周の半分以下しか覆っていません）");
}

QString two_digit_text(double value) {
    // NaN gives an empty text. Anything below half a nanometre, including every negative value,
    // reads "0".
    if (std::isnan(value))
        return QString();
    if (!(value >= 0.5e-9))
        return QStringLiteral("0");
    // Keeps two significant digits, capped at 9 places. E.g. 0.000712: floor(log10) = -4, places
    // 5, giving 0.00071. 0.6e-9: floor(log10) = -10, places 11, capped at 9, giving 0.000000001.
    const int places = std::min(1 - int(std::floor(std::log10(value))), 9);
    // Above 10, whole digits: 26 249 986 as 26 000 000.
    const double scale = std::pow(10.0, places);
    // Negative places round to tens or more, but the text is formatted with 0 decimals.
    return fixed_number_text(std::round(value * scale) / scale, std::max(places, 0));
}

ReferenceFigures reference_figures(const FitReferences& references, bool roundness_measurable,
                                   bool bore, double tip, int places,
                                   const QString& least_squares_diameter,
                                   const std::optional<ToleranceLimits>& limits) {
    const PlacesRounder round(places);
    const auto text = [&](double value) { return fixed_number_text(round(value), places); };
    // The diameter is twice the radius with the tip added for a bore and taken off for a shaft,
    // e.g. r = 5, tip 2 gives 12 for a bore and 8 for a shaft.
    const auto corrected = [&](double r) { return text(bore ? 2 * r + tip : 2 * r - tip); };
    ReferenceFigures f;
    f.around = references.around;
    const InscribedCircle& inscribed = references.inscribed;
    f.inscribed_kind = inscribed.kind;
    // A not_unique inscribed circle gets a diameter but no centre; only not_surrounded leaves the
    // diameter empty too.
    if (inscribed.kind == InscribedCircle::Kind::found) {
        f.inscribed_x = text(inscribed.circle.cx);
        f.inscribed_y = text(inscribed.circle.cy);
    }
    if (inscribed.kind != InscribedCircle::Kind::not_surrounded)
        f.inscribed_diameter = corrected(inscribed.circle.r);
    // When not around the circumscribed texts stay empty, which reference_report_lines reads as
    // there being no circle.
    if (references.around) {
        const FittedCircle& circumscribed = references.circumscribed;
        f.circumscribed_x = text(circumscribed.cx);
        f.circumscribed_y = text(circumscribed.cy);
        f.circumscribed_diameter = corrected(circumscribed.r);
    }
    // With three points both roundness texts read not measurable; otherwise a NaN roundness
    // becomes an empty text, which the report shows as not found.
    if (!roundness_measurable) {
        f.roundness_inscribed = f.roundness_circumscribed = roundness_not_measurable_text();
    } else {
        f.roundness_circumscribed = std::isnan(references.roundness_circumscribed)
                                        ? QString()
                                        : text(references.roundness_circumscribed);
        f.roundness_inscribed = std::isnan(references.roundness_inscribed)
                                    ? QString()
                                    : text(references.roundness_inscribed);
    }
    if (const std::optional<FitUncertainty>& u = references.uncertainty) {
        f.uncertainty_x = two_digit_text(u->x);
        f.uncertainty_y = two_digit_text(u->y);
        f.uncertainty_diameter = two_digit_text(u->diameter);
        // The expanded values are scaled by expanded_coverage before the two-digit rounding, so
        // each is rounded on its own and is not a multiple of the rounded k = 1 text.
        f.expanded_uncertainty_x = two_digit_text(expanded_coverage * u->x);
        f.expanded_uncertainty_y = two_digit_text(expanded_coverage * u->y);
        f.expanded_uncertainty_diameter = two_digit_text(expanded_coverage * u->diameter);
    }
    // The mating size is the inscribed diameter for a bore and the circumscribed one for a shaft.
    // An empty mating text leaves mating_verdict unset, and verdict_line then says it cannot
    // judge.
    f.mating_is_inscribed = bore;
    f.limits = limits;
    if (limits) {
        f.verdict = verdict_on(*limits, least_squares_diameter, places);
        const QString& mating = bore ? f.inscribed_diameter : f.circumscribed_diameter;
        if (!mating.isEmpty())
            f.mating_verdict = verdict_on(*limits, mating, places);
    }
    return f;
}

QStringList reference_report_lines(const ReferenceFigures& f) {
    QStringList lines;
    // One line for each inscribed kind: centre and diameter, diameter alone, or the reason there
    // is none.
    switch (f.inscribed_kind) {
    case InscribedCircle::Kind::found:
        lines << QStringLiteral("%1\tx:%2\ty:%3\t直径:%4")
                     .arg(inscribed_name(), f.inscribed_x, f.inscribed_y, f.inscribed_diameter);
        break;
    case InscribedCircle::Kind::not_unique:
        lines << QStringLiteral("%1\t中心は一意に定まりません\t直径:%2")
                     .arg(inscribed_name(), f.inscribed_diameter);
        break;
    case InscribedCircle::Kind::not_surrounded:
        lines << inscribed_name() + u'\t' + no_mating_circle_text(f.around);
        break;
    }
    // An empty circumscribed diameter arises only when not around, so the not-around reason is
    // given.
    if (f.circumscribed_diameter.isEmpty()) {
        lines << circumscribed_name() + u'\t' + no_mating_circle_text(f.around);
    } else {
        lines << QStringLiteral("%1\tx:%2\ty:%3\t直径:%4")
                     .arg(circumscribed_name(), f.circumscribed_x, f.circumscribed_y,
                          f.circumscribed_diameter);
    }
    const auto roundness = [](const QString& reference, const QString& value) {
        if (value.isEmpty())
            return QStringLiteral("真円度(%1):求められません").arg(reference);
        return QStringLiteral("真円度(%1):%2\t接触子中心の軌跡について").arg(reference, value);
    };
    lines << roundness(inscribed_name(), f.roundness_inscribed)
          << roundness(circumscribed_name(), f.roundness_circumscribed);
    // An empty uncertainty diameter (three points) makes both the k = 1 and the expanded lines
    // read not measurable.
    if (f.uncertainty_diameter.isEmpty()) {
        lines << QStringLiteral("標準不確かさ(最小二乗円)\tk=1\t") + roundness_not_measurable_text()
              << QStringLiteral("拡張不確かさ(最小二乗円)\tk=%1\t")
                         .arg(QString::number(expanded_coverage)) +
                     roundness_not_measurable_text();
    } else {
        lines << QStringLiteral("標準不確かさ(最小二乗円)\tk=1\tx:%1\ty:%2\t直径:%3")
                     .arg(f.uncertainty_x, f.uncertainty_y, f.uncertainty_diameter)
              << QStringLiteral("拡張不確かさ(最小二乗円)\tk=%1\tx:%2\ty:%3\t直径:%4")
                     .arg(QString::number(expanded_coverage), f.expanded_uncertainty_x,
                          f.expanded_uncertainty_y, f.expanded_uncertainty_diameter);
    }
    // With limits, three lines follow: the tolerance and its limits, then the least-squares
    // verdict, then the mating verdict.
    if (f.limits) {
        lines << QStringLiteral("公差\t呼び寸法:%1\t%2\t下限:%3\t上限:%4")
                     .arg(millimetre_text(f.limits->nominal), tolerance_text(*f.limits),
                          millimetre_text(f.limits->lower()), millimetre_text(f.limits->upper()))
              << verdict_line(QStringLiteral("最小二乗円"), f.verdict)
              << verdict_line(f.mating_is_inscribed ? inscribed_name() : circumscribed_name(),
                              f.mating_verdict);
    }
    return lines;
}

} // namespace varnelo
