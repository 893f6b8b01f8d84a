// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/multipoint/multi_point_fit.h"

#include "core/fit/fit_points.h"
#include "core/numeric_text.h"
#include "core/point_list.h"
#include "core/tolerance/tolerance_report.h"

#include <cmath>

namespace varnelo {

namespace {

// The typed rows as points, with the table row (from 1) of each; the rows
// that hold something other than two numbers are named.
struct TypedPoints {
    // Parallel to `points`: rows[i] is the table row, counted from 1, of points[i].
    std::vector<ProbedPoint> points;
    std::vector<int> rows;
    std::vector<PointRow> unreadable;
};

// A cell as a message names it: an empty one said to be empty.
QString shown_cell(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("(空欄)") : text;
}

// Rows with both cells blank are skipped but still counted, so row numbers match the table: with
// row 1 blank and row 2 holding numbers, points[0] comes from row 2.
TypedPoints read_typed_rows(const QList<PointRowText>& rows) {
    TypedPoints typed;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PointRowText& row = rows[i];
        if (row.x.trimmed().isEmpty() && row.y.trimmed().isEmpty())
            continue;
        const auto x = parse_numeric_text(row.x);
        const auto y = parse_numeric_text(row.y);
        // Every unreadable row is collected rather than stopping at the first, so the message can
        // list them all.
        if (!x || !y) {
            typed.unreadable.push_back(
                {int(i + 1),
                 QStringLiteral("X: %1　Y: %2").arg(shown_cell(row.x), shown_cell(row.y))});
            continue;
        }
        typed.points.push_back({*x, *y});
        typed.rows.push_back(int(i + 1));
    }
    return typed;
}

// Points and deviations are copied in the same order; the centre and radius come from the
// least-squares circle, the zone centre and its two radii from the minimum zone circle.
FormProfile profile_of(const CircleFit& fit, const std::vector<ProbedPoint>& points) {
    FormProfile profile;
    for (const ProbedPoint& p : points)
        profile.points << QPointF(p.x, p.y);
    for (double deviation : fit.deviations)
        profile.deviations << deviation;
    profile.centre = {fit.least_squares.cx, fit.least_squares.cy};
    profile.radius = fit.least_squares.r;
    profile.zone_centre = {fit.minimum_zone.cx, fit.minimum_zone.cy};
    profile.zone_inner = fit.minimum_zone.r_inner;
    profile.zone_outer = fit.minimum_zone.r_outer;
    return profile;
}

// Without figures the text says the named circle could not be found and the verdict stays empty,
// so the label gets no colour. Within the limits, the distance is to whichever limit is nearer.
VerdictDisplay verdict_display(const std::optional<VerdictFigures>& v, const QString& circle) {
    if (!v)
        return {QStringLiteral("判定できません（%1が求められません）").arg(circle), std::nullopt};
    QString distance;
    switch (v->verdict) {
    case Verdict::above:
        distance = QStringLiteral("上限超過 ");
        break;
    case Verdict::below:
        distance = QStringLiteral("下限不足 ");
        break;
    case Verdict::within:
        distance = v->upper_nearer ? QStringLiteral("上限まで ") : QStringLiteral("下限まで ");
        break;
    }
    return {
        QStringLiteral("%1　直径 %2　偏差 %3　%4%5")
            .arg(verdict_text(v->verdict), v->diameter, v->deviation, distance, v->limit_distance),
        v->verdict};
}

// The references as the dialog's rows word them.
void show_references(FitDisplay& display, const ReferenceFigures& r) {
    switch (r.inscribed_kind) {
    case InscribedCircle::Kind::found:
        display.inscribed = QStringLiteral("x %1　y %2　直径 %3")
                                .arg(r.inscribed_x, r.inscribed_y, r.inscribed_diameter);
        break;
    case InscribedCircle::Kind::not_unique:
        display.inscribed =
            QStringLiteral("直径 %1（中心は一意に定まりません）").arg(r.inscribed_diameter);
        break;
    case InscribedCircle::Kind::not_surrounded:
        display.inscribed = no_mating_circle_text(r.around);
        break;
    }
    // An empty circumscribed diameter means no such circle was found, worded like the inscribed
    // case where the points do not surround one.
    display.circumscribed =
        r.circumscribed_diameter.isEmpty()
            ? no_mating_circle_text(r.around)
            : QStringLiteral("x %1　y %2　直径 %3")
                  .arg(r.circumscribed_x, r.circumscribed_y, r.circumscribed_diameter);
    const QString not_found = QStringLiteral("求められません");
    display.roundness_inscribed =
        r.roundness_inscribed.isEmpty() ? not_found : r.roundness_inscribed;
    display.roundness_circumscribed =
        r.roundness_circumscribed.isEmpty() ? not_found : r.roundness_circumscribed;
    // With no uncertainty both uncertainty rows carry the same text.
    if (r.uncertainty_diameter.isEmpty()) {
        display.uncertainty = display.expanded_uncertainty = roundness_not_measurable_text();
    } else {
        const QString form = QStringLiteral("x %1　y %2　直径 %3");
        display.uncertainty = form.arg(r.uncertainty_x, r.uncertainty_y, r.uncertainty_diameter);
        display.expanded_uncertainty = form.arg(r.expanded_uncertainty_x, r.expanded_uncertainty_y,
                                                r.expanded_uncertainty_diameter);
    }
    // Without limits the tolerance, caption and verdicts stay empty; the dialog hides those rows.
    if (!r.limits)
        return;
    display.tolerance = tolerance_display(*r.limits);
    const QString mating =
        r.mating_is_inscribed ? QStringLiteral("最大内接円") : QStringLiteral("最小外接円");
    display.mating_caption = QStringLiteral("判定 (%1)").arg(mating);
    display.verdict = verdict_display(r.verdict, QStringLiteral("最小二乗円"));
    display.mating_verdict = verdict_display(r.mating_verdict, mating);
}

Message unreadable_rows_refusal(const std::vector<PointRow>& rows) {
    return {unreadable_rows_message(rows), QStringLiteral("読み取れない行があります"),
            MessageIcon::warning};
}

} // namespace

// The window's texts as typed, unparsed, so the table starts with exactly what the window shows.
QList<PointRowText> window_point_rows(const MeasurementInput& window) {
    return {{window.x1, window.y1}, {window.x2, window.y2}, {window.x3, window.y3}};
}

PastedRows read_pasted_rows(const QString& text) {
    const ParsedPoints parsed = parse_point_list(text);
    PastedRows pasted;
    for (const ProbedPoint& p : parsed.points)
        pasted.rows << PointRowText{plain_number_text(p.x), plain_number_text(p.y)};
    if (!parsed.unreadable.empty())
        pasted.skipped_message =
            unreadable_rows_message(parsed.unreadable, parsed.unreadable_count);
    if (parsed.decimal_commas_read)
        pasted.note = decimal_commas_note();
    return pasted;
}

QString tolerance_display(const ToleranceLimits& limits) {
    // For example a nominal, its tolerance, then the lower and upper limits in brackets.
    return QStringLiteral("%1 %2（%3 ～ %4）")
        .arg(millimetre_text(limits.nominal), tolerance_text(limits),
             millimetre_text(limits.lower()), millimetre_text(limits.upper()));
}

FitDisplay fit_rows(const QList<PointRowText>& rows, const MeasurementInput& window,
                    const std::optional<ToleranceLimits>& limits) {
    FitDisplay display;
    const TypedPoints typed = read_typed_rows(rows);
    // Any unreadable row refuses the whole list before any fit is tried; a refusal from fit_points
    // is passed on unchanged.
    if (!typed.unreadable.empty()) {
        display.refusal = unreadable_rows_refusal(typed.unreadable);
        return display;
    }
    FitOptions options{window.mode, window.tip_diameter, window.decimal_places};
    options.tolerance = limits;
    const FitOutcome outcome = fit_points(typed.points, options, typed.rows);
    if (outcome.refusal) {
        display.refusal = outcome.refusal;
        return display;
    }
    const CircleFit& fit = outcome.fit;
    const FitFigures& figures = outcome.figures;

    display.point_count = QString::number(typed.points.size());
    display.centre_x = figures.centre_x;
    display.centre_y = figures.centre_y;
    display.diameter = figures.diameter;
    display.roundness_fit = figures.roundness_least_squares;
    display.roundness_zone = figures.roundness_minimum_zone;
    // 330° read as "30° not measured" when 12 points go round evenly: the
    // widest gap is said beside it, and an even spread round the whole
    // circle is called so.
    const double widest_gap = 360 - std::round(fit.arc_degrees);
    const double even_spacing = 360.0 / double(typed.points.size());
    const QString gap = QStringLiteral("（点の間の最大の空き %1°）").arg(number_text(widest_gap));
    display.arc = !fit.short_arc && widest_gap <= 1.25 * even_spacing
                      ? QStringLiteral("全周") + gap
                      : figures.arc_degrees + u'°' + gap;
    // Worded as the report words them.
    display.warning = fit_warning_texts(outcome.warnings).join(u'\n');
    display.report = fit_report_text(outcome.report_lines);
    show_references(display, figures.references);
    display.profile = profile_of(fit, typed.points);
    // The point is named only if its index lies within the typed points; its table row comes from
    // typed.rows and its deviation from the figures at the same index.
    const auto worst = std::size_t(fit.worst_point);
    if (worst < typed.points.size()) {
        display.worst_point =
            QStringLiteral("点%1 (表の %2 行目、偏差 %3)")
                .arg(QString::number(worst + 1), QString::number(typed.rows[worst]),
                     figures.deviations[worst]);
    }
    return display;
}

} // namespace varnelo
