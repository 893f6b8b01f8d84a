// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/tolerance/tolerance_report.h"

#include "core/numeric_text.h"

#include <algorithm>
#include <cmath>

namespace varnelo {

namespace {

// The decimals millimetre_text writes for `length`: 0 to 6.
int own_places(Nanometres length) {
    // The decimals are counted from millimetre_text's own output, as in 10.0045 mm giving 4 and 20
    // mm giving 0.
    const QString text = millimetre_text(length);
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

QString signed_deviation_text(Nanometres deviation) {
    const QString text = millimetre_text(deviation);
    // Zero and negative deviations get no added '+', which yields "+0.021/0".
    return deviation > 0 ? u'+' + text : text;
}

// A signed difference in millimetres with `places` decimals: "+0.017",
// "-0.003", "0.000" (no sign on a zero, however it was reached).
QString signed_text(double value, int places) {
    if (!std::isfinite(value))
        return {};
    // The magnitude is formatted first so the zero test sees the rounded text. -0.0004 at 3 places
    // gives "0.000", not "-0.000".
    QString magnitude = QString::number(std::fabs(value), 'f', places);
    const bool zero = std::all_of(magnitude.cbegin(), magnitude.cend(),
                                  [](QChar c) { return c == u'0' || c == u'.'; });
    if (zero)
        return magnitude;
    return (value < 0 ? u'-' : u'+') + magnitude;
}

QString unsigned_text(double value, int places) {
    if (!std::isfinite(value))
        return {};
    return QString::number(std::fabs(value), 'f', places);
}

} // namespace

QString tolerance_text(const ToleranceLimits& limits) {
    if (!limits.tolerance_class.isEmpty())
        return limits.tolerance_class;
    return signed_deviation_text(limits.upper_deviation) + u'/' +
           signed_deviation_text(limits.lower_deviation);
}

int tolerance_places(const ToleranceLimits& limits, QStringView decimal_places) {
    int places = 0;
    const std::optional<double> chosen = parse_numeric_text(decimal_places);
    // Only whole numbers from 0 to 9 are taken, and anything else counts as 0. The limits' own
    // decimals then raise it: H7 at 20 has limits 20.000 and 20.021, so 3 even if 1 was chosen.
    if (chosen && *chosen >= 0 && *chosen <= 9 && *chosen == std::floor(*chosen))
        places = int(*chosen);
    return std::max({places, own_places(limits.nominal), own_places(limits.lower()),
                     own_places(limits.upper())});
}

int verdict_places(const ToleranceLimits& limits) {
    return std::max(own_places(limits.lower()), own_places(limits.upper()));
}

std::optional<QString> too_coarse_for_verdict(const ToleranceLimits& limits,
                                              QStringView decimal_places) {
    const std::optional<double> chosen = parse_numeric_text(decimal_places);
    const int needed = verdict_places(limits);
    // Any parsed choice at or above the needed decimals passes. An unparsable choice always gets
    // the message.
    if (chosen && *chosen >= needed)
        return std::nullopt;
    return QStringLiteral("小数桁数が %1 より少ないため判定できません。限界の外の直径も"
                          "丸めると限界の内に見えることがあります。小数桁数を %1 以上に"
                          "してください。")
        .arg(needed);
}

QString fixed_length_text(Nanometres length, int places) {
    QString text = millimetre_text(length);
    const int own = own_places(length);
    if (places > own) {
        // With no decimals yet there is no point to extend: 20 at 3 places becomes "20." plus
        // "000". When `places` ≤ own, the text is left as is, never rounded.
        if (own == 0)
            text += u'.';
        text += QString(places - own, u'0');
    }
    return text;
}

ToleranceView view_tolerance(const ToleranceLimits& limits, QStringView displayed_diameter,
                             QStringView decimal_places) {
    const int places = tolerance_places(limits, decimal_places);
    ToleranceView view;
    view.tolerance =
        QStringLiteral("φ%1 %2").arg(millimetre_text(limits.nominal), tolerance_text(limits));
    view.limits = fixed_length_text(limits.lower(), places) + u'～' +
                  fixed_length_text(limits.upper(), places);
    // "判定不可" applies only while a number is shown. With no diameter, the code falls through and
    // judge_diameter gives nothing, leaving the verdict empty.
    if (const auto coarse = too_coarse_for_verdict(limits, decimal_places);
        coarse && parse_numeric_text(displayed_diameter)) {
        view.verdict_text = QStringLiteral("判定不可");
        view.no_verdict_hint =
            QStringLiteral("小数桁数を %1 以上にすると判定します").arg(verdict_places(limits));
        view.no_verdict_reason = *coarse;
        return view;
    }
    // When the diameter is not a number there is no verdict, and the view carries only the
    // tolerance and the limits.
    view.verdict = judge_diameter(limits, displayed_diameter);
    if (!view.verdict)
        return view;
    const DiameterVerdict& verdict = *view.verdict;
    view.verdict_text = verdict_text(verdict.verdict);
    view.deviation = signed_text(verdict.deviation, places);
    const QString distance = unsigned_text(verdict.limit_distance, places);
    switch (verdict.verdict) {
    case Verdict::above:
        view.distance = QStringLiteral("上限を %1 超え").arg(distance);
        break;
    case Verdict::below:
        view.distance = QStringLiteral("下限を %1 割れ").arg(distance);
        break;
    case Verdict::within: {
        // The nearer limit: the deviation against the middle of the two.
        const double to_upper = millimetres(limits.upper_deviation) - verdict.deviation;
        const double to_lower = verdict.deviation - millimetres(limits.lower_deviation);
        view.distance =
            (to_upper <= to_lower ? QStringLiteral("上限まで %1") : QStringLiteral("下限まで %1"))
                .arg(distance);
        break;
    }
    }
    return view;
}

QString tolerance_record_line(const ToleranceLimits& limits, QStringView displayed_diameter,
                              QStringView decimal_places) {
    // The same places are computed as view_tolerance uses, so the record's limits match those in
    // the verdict strip.
    const int places = tolerance_places(limits, decimal_places);
    const ToleranceView view = view_tolerance(limits, displayed_diameter, decimal_places);
    return QStringLiteral("公差判定\t呼び寸法:%1\t公差:%2\t下限:%3\t上限:%4\t判定:%5")
        .arg(millimetre_text(limits.nominal), tolerance_text(limits),
             fixed_length_text(limits.lower(), places), fixed_length_text(limits.upper(), places),
             view.verdict_text.isEmpty() ? QStringLiteral("なし") : view.verdict_text);
}

} // namespace varnelo
