// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "app/fit_json.h"

#include "core/circle_calc.h"
#include "core/numeric_text.h"

#include <QJsonArray>

namespace varnelo {

namespace {

// Empty or unreadable text becomes 0, not null. It is used for figures the report always has.
double number_of(const QString& text) {
    return parse_numeric_text(text).value_or(0);
}

// Null for a figure the report says cannot be had (empty, or three points).
QJsonValue figure(const QString& text) {
    // Unlike number_of(), text that is not a number gives null, so a consumer can tell a missing
    // figure from a zero.
    const auto value = parse_numeric_text(text);
    return value ? QJsonValue(*value) : QJsonValue();
}

// Both coordinates go through number_of(), so a missing coordinate shows as 0.
QJsonObject xy(const QString& x, const QString& y) {
    return QJsonObject{{QStringLiteral("x"), number_of(x)}, {QStringLiteral("y"), number_of(y)}};
}

// Each field can be null on its own. For example, an inscribed circle that is not unique has a
// diameter but empty centre texts, so it gives x and y as null with a numeric diameter.
QJsonObject circle(const QString& x, const QString& y, const QString& diameter) {
    return QJsonObject{{QStringLiteral("x"), figure(x)},
                       {QStringLiteral("y"), figure(y)},
                       {QStringLiteral("diameter"), figure(diameter)}};
}

// No verdict gives null, and the three verdicts become "ok", "over" and "under". The return after
// the switch covers a value that matches none of the cases.
QJsonValue verdict_word(const std::optional<VerdictFigures>& verdict) {
    if (!verdict)
        return QJsonValue();
    switch (verdict->verdict) {
    case Verdict::within:
        return QStringLiteral("ok");
    case Verdict::above:
        return QStringLiteral("over");
    case Verdict::below:
        return QStringLiteral("under");
    }
    return QJsonValue();
}

// The mating circles, the four roundness figures, the uncertainty and, with
// limits, the verdicts.
void add_references(QJsonObject& report, const FitFigures& f) {
    const ReferenceFigures& r = f.references;
    // Not surrounded: no circle. Not unique: its size, but no centre.
    report.insert(QStringLiteral("inscribed"),
                  r.inscribed_kind == InscribedCircle::Kind::not_surrounded
                      ? QJsonValue()
                      : QJsonValue(circle(r.inscribed_x, r.inscribed_y, r.inscribed_diameter)));
    // An empty circumscribed diameter leaves out the whole circle as null, whatever its centre
    // texts hold.
    report.insert(
        QStringLiteral("circumscribed"),
        r.circumscribed_diameter.isEmpty()
            ? QJsonValue()
            : QJsonValue(circle(r.circumscribed_x, r.circumscribed_y, r.circumscribed_diameter)));
    // The two least-squares and minimum-zone figures appear here again, nested, and go through
    // figure(). The top-level copies are null only by the fit's measurability flag.
    report.insert(
        QStringLiteral("roundness"),
        QJsonObject{{QStringLiteral("least_squares"), figure(f.roundness_least_squares)},
                    {QStringLiteral("minimum_zone"), figure(f.roundness_minimum_zone)},
                    {QStringLiteral("inscribed"), figure(r.roundness_inscribed)},
                    {QStringLiteral("circumscribed"), figure(r.roundness_circumscribed)}});
    // When the diameter uncertainty is present, x and y go through number_of(), so their empty
    // texts would show as 0. "k" is always written as 1.
    report.insert(QStringLiteral("uncertainty"),
                  r.uncertainty_diameter.isEmpty()
                      ? QJsonValue()
                      : QJsonValue(QJsonObject{
                            {QStringLiteral("x"), number_of(r.uncertainty_x)},
                            {QStringLiteral("y"), number_of(r.uncertainty_y)},
                            {QStringLiteral("diameter"), number_of(r.uncertainty_diameter)},
                            {QStringLiteral("k"), 1}}));
    // Without limits, the keys "limits", "verdict" and the mating verdict are absent, not null.
    if (!r.limits)
        return;
    report.insert(QStringLiteral("limits"),
                  QJsonObject{{QStringLiteral("lower"), millimetres(r.limits->lower())},
                              {QStringLiteral("upper"), millimetres(r.limits->upper())}});
    report.insert(QStringLiteral("verdict"), verdict_word(r.verdict));
    // The key is chosen by which mating circle applies, so one report holds either
    // "inscribed_verdict" or "circumscribed_verdict", never both.
    report.insert(r.mating_is_inscribed ? QStringLiteral("inscribed_verdict")
                                        : QStringLiteral("circumscribed_verdict"),
                  verdict_word(r.mating_verdict));
}

} // namespace

// The base keys are set first and add_references() adds the mating, roundness, uncertainty and
// limit keys after them. No key is written twice.
QJsonObject fit_json_report(const FitOutcome& outcome, const FitOptions& options,
                            const std::vector<int>& lines, bool list_points) {
    const CircleFit& fit = outcome.fit;
    const FitFigures& f = outcome.figures;
    // Null where three points measure no roundness.
    const auto measured = [&fit](const QString& text) {
        return fit.roundness_measurable ? QJsonValue(number_of(text)) : QJsonValue();
    };
    // Any mode other than inner_diameter_mode() is written as "shaft", while "mode_name" keeps the
    // window's own name. "worst_point" turns the 0-based index into a 1-based one, and a negative
    // index gives null.
    QJsonObject report{
        {QStringLiteral("mode"),
         options.mode == inner_diameter_mode() ? QStringLiteral("bore") : QStringLiteral("shaft")},
        {QStringLiteral("mode_name"), options.mode},
        {QStringLiteral("unit"), QStringLiteral("mm")},
        {QStringLiteral("tip_diameter"), number_of(options.tip_diameter)},
        {QStringLiteral("decimal_places"), number_of(options.decimal_places)},
        {QStringLiteral("point_count"), qint64(f.point_count)},
        {QStringLiteral("centre"), xy(f.centre_x, f.centre_y)},
        {QStringLiteral("diameter"), number_of(f.diameter)},
        {QStringLiteral("traced_diameter"), number_of(f.traced_diameter)},
        {QStringLiteral("roundness_least_squares"), measured(f.roundness_least_squares)},
        {QStringLiteral("roundness_minimum_zone"), measured(f.roundness_minimum_zone)},
        {QStringLiteral("minimum_zone_centre"), xy(f.zone_centre_x, f.zone_centre_y)},
        {QStringLiteral("arc_degrees"), number_of(f.arc_degrees)},
        {QStringLiteral("short_arc"), fit.short_arc},
        {QStringLiteral("worst_point"),
         fit.worst_point >= 0 ? QJsonValue(fit.worst_point + 1) : QJsonValue()},
        {QStringLiteral("warnings"),
         QJsonArray::fromStringList(fit_warning_texts(outcome.warnings))},
    };
    add_references(report, f);
    if (list_points) {
        QJsonArray points;
        // lines, point_x and point_y are indexed by the same i as deviations, so each needs at
        // least as many entries as deviations.
        for (std::size_t i = 0; i < f.deviations.size(); ++i) {
            points.append(QJsonObject{{QStringLiteral("line"), lines[i]},
                                      {QStringLiteral("x"), number_of(f.point_x[i])},
                                      {QStringLiteral("y"), number_of(f.point_y[i])},
                                      {QStringLiteral("deviation"), number_of(f.deviations[i])}});
        }
        report.insert(QStringLiteral("points"), points);
    }
    return report;
}

} // namespace varnelo
