// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/tip_calibration.h"

#include "core/circle_calc.h"
#include "core/numeric_text.h"
#include "core/places_rounder.h"

#include <QStringBuilder>

#include <cmath>
#include <variant>

namespace varnelo {

namespace {

const QString calibration_error_title = QStringLiteral("校正エラーです");

using Refused = TipCalibrationOutcome::Refused;

TipCalibrationOutcome refused(Refused input, Message message) {
    TipCalibrationOutcome outcome;
    outcome.refusal = std::move(message);
    outcome.refused = input;
    return outcome;
}

TipCalibrationOutcome refused(Refused input, const QString& prompt) {
    return refused(input, {prompt, calibration_error_title, MessageIcon::warning});
}

// The diameter the tip's centre traced through the three points, by the
// calculation command itself, so that the same points meet the same checks
// and give the same circle. With no tip and a bore, the command's diameter
// is the traced one: t + 0 is t exactly.
std::variant<double, Message> traced_diameter(const TipCalibrationInput& in) {
    MeasurementInput measured = in.window;
    measured.tip_diameter = QStringLiteral("0");
    measured.mode = inner_diameter_mode();
    const CalculationOutcome outcome = compute_circle(measured);
    if (outcome.kind != CalculationOutcome::Kind::computed)
        return outcome.message;
    return outcome.result.dia;
}

std::optional<QString> caution_for(const TipCalibration& c, const QString& current_text) {
    if (!c.current_tip) {
        return QStringLiteral("接触子直径の欄「%1」は数字ではありません。"
                              "適用すると、有効接触子直径 %2 に置き換わります。")
            .arg(current_text, c.effective_tip_text);
    }
    // A change this large is more likely a wrong gauge, gauge kind or point
    // than a worn or bent stylus.
    if (std::fabs(*c.difference) <= 0.1 * std::fabs(*c.current_tip))
        return std::nullopt;
    return QStringLiteral("有効接触子直径 %1 は、いまの接触子直径 %2 と %3 違い、"
                          "その 10 % を超えています。"
                          "ゲージの種類と径、測定点が正しいか確かめてください。")
        .arg(c.effective_tip_text, current_text, number_text(std::fabs(*c.difference)));
}

} // namespace

QString gauge_name(GaugeKind gauge) {
    switch (gauge) {
    case GaugeKind::ring:
        return QStringLiteral("リングゲージ");
    case GaugeKind::plug:
        return QStringLiteral("栓ゲージ・マスター");
    }
    Q_UNREACHABLE();
}

namespace {

TipCalibrationOutcome calibrate(const TipCalibrationInput& in) {
    const auto traced_or_message = traced_diameter(in);
    if (const auto* message = std::get_if<Message>(&traced_or_message))
        return refused(Refused::points, *message);
    const double traced = std::get<double>(traced_or_message);

    const auto gauge = parse_numeric_text(in.gauge_diameter);
    if (!gauge) {
        return refused(Refused::gauge_diameter,
                       {QStringLiteral("ゲージ径に数字を認識できません"),
                        QStringLiteral("文字エラーです"), MessageIcon::question});
    }
    if (!(*gauge > 0))
        return refused(Refused::gauge_diameter,
                       QStringLiteral("ゲージ径には 0 より大きい値を入力してください。"));

    // The tip box gets one place more than the results show, so that its
    // rounding does not add to theirs.
    const auto places = parse_numeric_text(in.window.decimal_places);
    const PlacesRounder round(places ? *places + 1 : 0);
    // Only the whole numbers 0 to 9 the window's list offers: 1.5 places
    // would put a tip rounded to 2.5 places into the box.
    if (!places || !round.usable() || *places < 0 || *places > 9 ||
        *places != std::floor(*places)) {
        return refused(Refused::decimal_places,
                       QStringLiteral("小数桁数「%1」では校正結果を丸められません。\n"
                                      "小数桁数を 0 から 9 の範囲で選んでください。")
                           .arg(in.window.decimal_places));
    }

    TipCalibration c;
    c.traced = round(traced);
    c.effective_tip = round(in.gauge == GaugeKind::ring ? *gauge - traced : traced - *gauge);
    if (!std::isfinite(c.traced) || !std::isfinite(c.effective_tip))
        return refused(Refused::result, QStringLiteral("入力値が大きすぎるため、校正できません。"));
    c.traced_text = number_text(c.traced);
    c.effective_tip_text = number_text(c.effective_tip);

    if (!(c.effective_tip > 0)) {
        const QString advice = in.gauge == GaugeKind::ring
                                   ? QStringLiteral("測定点の円（軌跡径 %1）がゲージ径 %2 "
                                                    "以上です。リングゲージの内側を測ったか、"
                                                    "ゲージの種類と径を確かめてください。")
                                   : QStringLiteral("測定点の円（軌跡径 %1）がゲージ径 %2 "
                                                    "以下です。栓ゲージの外側を測ったか、"
                                                    "ゲージの種類と径を確かめてください。");
        return refused(Refused::result,
                       QStringLiteral("有効接触子直径が %1 で、0 以下になります。\n")
                               .arg(c.effective_tip_text) %
                           advice.arg(c.traced_text, in.gauge_diameter));
    }
    // Inside a ring, a tip of more than half the bore leaves its centre a
    // circle smaller than the tip itself to trace: far more likely a wrong
    // gauge diameter or kind. Around a plug or master a tip larger than half
    // of it is ordinary (6 mm on 10 mm); a doubtful size is confirmed there.
    if (in.gauge == GaugeKind::ring && c.effective_tip > *gauge / 2) {
        return refused(Refused::result,
                       QStringLiteral("有効接触子直径 %1 がゲージ径 %2 の半分を超えています。\n"
                                      "ゲージの種類と径、測定点を確かめてください。")
                           .arg(c.effective_tip_text, in.gauge_diameter));
    }

    c.current_tip = parse_numeric_text(in.window.tip_diameter);
    if (c.current_tip) {
        c.difference = round(c.effective_tip - *c.current_tip);
        if (!std::isfinite(*c.difference))
            c.current_tip = c.difference = std::nullopt;
        else
            c.difference_text = number_text(*c.difference);
    }
    c.caution = caution_for(c, in.window.tip_diameter);

    TipCalibrationOutcome outcome;
    outcome.calibration = std::move(c);
    return outcome;
}

} // namespace

TipCalibrationOutcome calibrate_tip(const TipCalibrationInput& in) {
    TipCalibrationOutcome outcome = calibrate(in);
    // t stays shown beside a refusal of the gauge or of the result: a gauge
    // of 200 typed for 20 is told by a t of about 14.
    if (outcome.calibration) {
        outcome.traced_text = outcome.calibration->traced_text;
    } else if (outcome.refused == Refused::gauge_diameter || outcome.refused == Refused::result) {
        const auto traced = traced_diameter(in);
        const auto places = parse_numeric_text(in.window.decimal_places);
        const PlacesRounder round(places ? *places + 1 : 0);
        if (std::holds_alternative<double>(traced) && places && round.usable() &&
            std::isfinite(round(std::get<double>(traced))))
            outcome.traced_text = number_text(round(std::get<double>(traced)));
    }
    return outcome;
}

QString calibration_mode(GaugeKind gauge) {
    return gauge == GaugeKind::plug ? outer_diameter_mode() : inner_diameter_mode();
}

QString calibration_report(const TipCalibrationInput& in, const TipCalibration& c) {
    // clang-format off
    return QStringView(u"接触子直径校正ﾃﾞｰﾀー")
        % u"\r\nゲージ  " % gauge_name(in.gauge) % u"\t    径:" % in.gauge_diameter
        % u"\r\n計測値  x1:" % in.window.x1 % u"\t    y1:" % in.window.y1
        % u"\r\n計測値  x2:" % in.window.x2 % u"\t    y2:" % in.window.y2
        % u"\r\n計測値  x3:" % in.window.x3 % u"\t    y3:" % in.window.y3
        % u"\r\n校正結果\t軌跡径:" % c.traced_text % u"\t有効接触子直径:" % c.effective_tip_text
        % u"\r\n校正前の接触子直径:" % in.window.tip_diameter;
    // clang-format on
}

} // namespace varnelo
