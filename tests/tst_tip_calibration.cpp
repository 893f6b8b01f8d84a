// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/tip_calibration.h"
#include "tests/support/comma_locale.h"
#include "tests/support/message_icon_metatype.h"

#include <QTest>
#include <cmath>

using namespace varnelo;

// Registers GaugeKind with Qt's meta-type system so a value of it can be held in a QVariant.
Q_DECLARE_METATYPE(GaugeKind)

namespace {

// Six coordinates kept as typed text, not numbers, so that each row also exercises how
// calibrate_tip parses what a user types into the boxes.
struct Points {
    QString x1, y1, x2, y2, x3, y3;
};

// A circle of radius 7 about the origin: the tip's centre traced 14.
const Points traced_14{"-7", "0", "7", "0", "0", "7"};

// Fills the window fields in this order: the six coordinates, the current tip, an empty string,
// then the decimal places. The defaults (tip 6, three places) let most rows name only the points,
// the gauge kind and the gauge diameter.
TipCalibrationInput calibration(const Points& p, GaugeKind gauge, const QString& gauge_diameter,
                                const QString& current_tip = QStringLiteral("6"),
                                const QString& places = QStringLiteral("3")) {
    TipCalibrationInput in;
    in.window = {p.x1, p.y1, p.x2, p.y2, p.x3, p.y3, current_tip, QString(), places};
    in.gauge = gauge;
    in.gauge_diameter = gauge_diameter;
    return in;
}

} // namespace

class TipCalibrationTest : public QObject {
    Q_OBJECT
  private slots:
    // Switches to the comma-decimal locale before any test runs, so the dot-typed inputs and the
    // dot-written expected texts below are checked under a locale that would write numbers
    // differently.
    void initTestCase() { enter_comma_decimal_locale(); }

    // Every expected value is worked out by hand from the points' circle.
    void effective_tip_from_a_gauge_data() {
        // Each row gives an input and the three result texts it must produce, plus whether a
        // caution must come with it.
        QTest::addColumn<TipCalibrationInput>("in");
        QTest::addColumn<QString>("traced");
        QTest::addColumn<QString>("effective");
        QTest::addColumn<QString>("difference");
        // True where the result carries a caution; the test compares this with
        // caution.has_value().
        QTest::addColumn<bool>("confirm");
        const auto ring = GaugeKind::ring;
        const auto plug = GaugeKind::plug;
        // Around a ring the tip is the gauge less the traced diameter, 20 - 14 = 6, and the
        // difference is that tip less the typed one, 6 - 6 = 0. Results drop trailing zeros: "14",
        // not "14.000".
        QTest::newRow("ring 20, traced 14: tip 6, as typed")
            << calibration(traced_14, ring, "20.000") << QStringLiteral("14") << QStringLiteral("6")
            << QStringLiteral("0") << false;
        // Turned by the angle whose cosine is 0.6 and sine 0.8, then moved
        // by (100.5, -37.25): the same circle elsewhere.
        QTest::newRow("ring 20, the same points rotated and shifted")
            << calibration({"96.3", "-42.85", "104.7", "-31.65", "94.9", "-33.05"}, ring, "20")
            << QStringLiteral("14") << QStringLiteral("6") << QStringLiteral("0") << false;
        // Radius 8.002; the first point on it at (0.6, 0.8) of the radius.
        QTest::newRow("plug 10, traced 16.004: tip 6.004")
            << calibration({"4.8012", "6.4016", "-8.002", "0", "0", "-8.002"}, plug, "10.000")
            << QStringLiteral("16.004") << QStringLiteral("6.004") << QStringLiteral("0.004")
            << false;
        // The manual pages' example: the ring's centre at (0.004, -0.003).
        QTest::newRow("manual page example")
            << calibration({"7.016", "-0.003", "-4.2032", "5.6066", "0.004", "-7.015"}, ring,
                           "20.000")
            << QStringLiteral("14.024") << QStringLiteral("5.976") << QStringLiteral("-0.024")
            << false;
        // The gauge box accepts full-width digits and a full-width point, and gives the same
        // result as "20.000".
        QTest::newRow("gauge diameter in full-width digits")
            << calibration(traced_14, ring, QStringLiteral("２０．０００")) << QStringLiteral("14")
            << QStringLiteral("6") << QStringLiteral("0") << false;
        // One decimal place: two for the tip. 20 - 14.013 = 5.987 -> 5.99.
        QTest::newRow("one decimal place rounds to two")
            << calibration({"-7.0065", "0", "7.0065", "0", "0", "7.0065"}, ring, "20", "6", "1")
            << QStringLiteral("14.01") << QStringLiteral("5.99") << QStringLiteral("-0.01")
            << false;
        // The tip 28 - 14 = 14 is exactly half of 28 and still passes; the refusal row for ring 30
        // has 16, which is over its half of 15.
        QTest::newRow("half the ring's diameter is still a tip")
            << calibration(traced_14, ring, "28", "14") << QStringLiteral("14")
            << QStringLiteral("14") << QStringLiteral("0") << false;
        // 20 - 13.4 = 6.6 against 6: a change of exactly a tenth.
        QTest::newRow("a tenth of the typed tip needs no confirmation")
            << calibration({"-6.7", "0", "6.7", "0", "0", "6.7"}, ring, "20", "6")
            << QStringLiteral("13.4") << QStringLiteral("6.6") << QStringLiteral("0.6") << false;
        // 30 - 19 = 11 against 10: the change and the tenth are both 1 to
        // the last bit, where 6.6 - 6 falls just short of 0.1 × 6.
        QTest::newRow("exactly a tenth, to the last bit, needs no confirmation")
            << calibration({"-9.5", "0", "9.5", "0", "0", "9.5"}, ring, "30", "10")
            << QStringLiteral("19") << QStringLiteral("11") << QStringLiteral("1") << false;
        // The tip 6.6 against a typed 5.99 differs by 0.61, which is more than a tenth of 5.99
        // (0.599), so a caution comes with the result.
        QTest::newRow("more than a tenth is confirmed")
            << calibration({"-6.7", "0", "6.7", "0", "0", "6.7"}, ring, "20", "5.99")
            << QStringLiteral("13.4") << QStringLiteral("6.6") << QStringLiteral("0.61") << true;
        // The tip 6 against a typed 6.7 gives -0.7, and 0.7 is more than a tenth of 6.7 (0.67), so
        // a shrinking tip is cautioned as well as a growing one.
        QTest::newRow("more than a tenth smaller is confirmed")
            << calibration(traced_14, ring, "20", "6.7") << QStringLiteral("14")
            << QStringLiteral("6") << QStringLiteral("-0.7") << true;
        // Around a plug, a tip larger than half the plug is no refusal;
        // 14 - 4 = 10 against 6 is confirmed.
        QTest::newRow("plug with a tip over half its diameter")
            << calibration(traced_14, plug, "4") << QStringLiteral("14") << QStringLiteral("10")
            << QStringLiteral("4") << true;
        // With no number in the current-tip box the difference text stays empty, yet the result
        // still carries a caution.
        QTest::newRow("a tip box without a number is confirmed")
            << calibration(traced_14, ring, "20", "abc") << QStringLiteral("14")
            << QStringLiteral("6") << QString() << true;
    }
    // A row passes only with a calibration and no refusal; if the calibration is missing, the
    // refusal's prompt is printed to show why.
    void effective_tip_from_a_gauge() {
        QFETCH(TipCalibrationInput, in);
        const TipCalibrationOutcome outcome = calibrate_tip(in);
        QVERIFY2(outcome.calibration,
                 qPrintable(outcome.refusal ? outcome.refusal->prompt : QString()));
        QVERIFY(!outcome.refusal);
        const TipCalibration& c = *outcome.calibration;
        QTEST(c.traced_text, "traced");
        QTEST(c.effective_tip_text, "effective");
        QTEST(c.difference_text, "difference");
        QTEST(c.caution.has_value(), "confirm");
        QCOMPARE(c.effective_tip, QString(c.effective_tip_text).toDouble());
    }

    // Each coordinate typed 1 µm off, either way, in all 64 ways. The
    // side points (-7, 0) and (7, 0) lie across the circle from each other:
    // to first order the radius grows by half the sum of their outward
    // shifts, -dx1 and +dx2, and the top point and every y shift only move
    // the centre (their effect on the radius, about 1e-6² / 14, is far
    // below the 0.0001 the tip is rounded to). So the traced diameter is
    // 14 + dx2 - dx1 and the tip 6 - (dx2 - dx1): 5.998, 6 or 6.002.
    void micrometre_noise_spreads_the_tip_by_two_micrometres() {
        // Both start outside the 5.998 to 6.002 range the loop can produce, so the first tip
        // replaces each of them.
        double lowest = 10, highest = 0;
        for (int signs = 0; signs < 64; ++signs) {
            // Bit n of signs picks +0.001 or -0.001 for the nth coordinate, so the 64 values of
            // six bits cover every sign combination once.
            const auto shift = [signs](int bit) { return (signs >> bit & 1) ? 0.001 : -0.001; };
            const double dx1 = shift(0), dy1 = shift(1), dx2 = shift(2), dy2 = shift(3),
                         dx3 = shift(4), dy3 = shift(5);
            // Writes each shifted coordinate with three places, as a user would type it.
            const auto text = [](double v) { return QString::number(v, 'f', 3); };
            const Points p{text(-7 + dx1), text(dy1), text(7 + dx2),
                           text(dy2),      text(dx3), text(7 + dy3)};
            const auto outcome = calibrate_tip(calibration(p, GaugeKind::ring, "20"));
            QVERIFY(outcome.calibration);
            const double tip = outcome.calibration->effective_tip;
            // For example dx1 = -0.001 and dx2 = +0.001 give 6 - 0.002 = 5.998; rounding to three
            // places takes away the float error of the sum.
            const double expected = std::round((6 - (dx2 - dx1)) * 1000) / 1000;
            QVERIFY2(std::fabs(tip - expected) < 1e-12,
                     qPrintable(QStringLiteral("%1 %2 %3 %4 %5 %6: %7, expected %8")
                                    .arg(p.x1, p.y1, p.x2, p.y2, p.x3, p.y3)
                                    .arg(tip)
                                    .arg(expected)));
            lowest = std::min(lowest, tip);
            highest = std::max(highest, tip);
        }
        // Both extremes must be reached, not only bounded.
        QCOMPARE(lowest, 5.998);
        QCOMPARE(highest, 6.002);
    }

    // Each row gives the refusal's exact title, a part of its prompt and its icon.
    void refuses_data() {
        QTest::addColumn<TipCalibrationInput>("in");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt_part");
        QTest::addColumn<MessageIcon>("icon");
        const auto ring = GaugeKind::ring;
        const auto plug = GaugeKind::plug;
        // These titles are shared by several rows below.
        const QString straight = QStringLiteral("直線エラーです");
        const QString characters = QStringLiteral("文字エラーです");
        const QString calibration_error = QStringLiteral("校正エラーです");
        // The points meet the calculation command's own checks.
        QTest::newRow("a point missing")
            << calibration({"", "0", "7", "0", "0", "7"}, ring, "20") << QString()
            << QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです") << MessageIcon::none;
        QTest::newRow("a point not a number")
            << calibration({"-7", "0", "7", "abc", "0", "7"}, ring, "20") << characters
            << QStringLiteral("Y２に数字を認識できません") << MessageIcon::question;
        QTest::newRow("three x typed alike")
            << calibration({"5", "0", "5", "1", "5", "2"}, ring, "20") << straight
            << QStringLiteral("x1 x2 x3 が同じで  エラー") << MessageIcon::question;
        QTest::newRow("points on a slanted line")
            << calibration({"0", "0", "1", "1", "2", "2"}, ring, "20") << straight
            << QStringLiteral("3点が一直線上にあるか") << MessageIcon::question;
        // "1" and "1.0" count as the same point, so points are compared as numbers, not as text.
        QTest::newRow("two points coincide")
            << calibration({"1", "2", "1.0", "2", "5", "7"}, ring, "20") << straight
            << QStringLiteral("2点が同じ位置にある") << MessageIcon::question;
        // Then the gauge and the decimal places.
        QTest::newRow("gauge diameter empty")
            << calibration(traced_14, ring, "") << characters
            << QStringLiteral("ゲージ径に数字を認識できません") << MessageIcon::question;
        // A zero gauge parses as a number but is refused with a warning, not with the question
        // icon used for text that is not a number.
        QTest::newRow("gauge diameter zero")
            << calibration(traced_14, ring, "0") << calibration_error
            << QStringLiteral("0 より大きい値") << MessageIcon::warning;
        QTest::newRow("decimal places not a number")
            << calibration(traced_14, ring, "20", "6", "abc") << calibration_error
            << QStringLiteral("小数桁数「abc」") << MessageIcon::warning;
        QTest::newRow("decimal places not whole")
            << calibration(traced_14, ring, "20", "6", "1.5") << calibration_error
            << QStringLiteral("小数桁数「1.5」") << MessageIcon::warning;
        QTest::newRow("decimal places negative")
            << calibration(traced_14, ring, "20", "6", "-1") << calibration_error
            << QStringLiteral("小数桁数「-1」") << MessageIcon::warning;
        // 400 is a whole, non-negative number, yet is still refused as too many places.
        QTest::newRow("decimal places too many to round")
            << calibration(traced_14, ring, "20", "6", "400") << calibration_error
            << QStringLiteral("小数桁数「400」") << MessageIcon::warning;
        // Then the result: 20 - 14 = 6 is a tip, these are not.
        QTest::newRow("ring as large as the traced circle")
            << calibration(traced_14, ring, "14") << calibration_error
            << QStringLiteral("軌跡径 14）がゲージ径 14 以上") << MessageIcon::warning;
        // Around a plug the tip is the traced diameter less the plug, 14 - 20 = -6, which is
        // refused.
        QTest::newRow("plug larger than the traced circle")
            << calibration(traced_14, plug, "20") << calibration_error
            << QStringLiteral("有効接触子直径が -6 で") << MessageIcon::warning;
        // 30 - 14 = 16 is over 15, half the ring, and is refused.
        QTest::newRow("ring tip over half the gauge")
            << calibration(traced_14, ring, "30") << calibration_error
            << QStringLiteral("有効接触子直径 16 がゲージ径 30 の半分を超えて")
            << MessageIcon::warning;
    }
    // The title and the icon must match exactly; the prompt need only contain its part, so wording
    // around that part may change.
    void refuses() {
        QFETCH(TipCalibrationInput, in);
        const TipCalibrationOutcome outcome = calibrate_tip(in);
        QVERIFY(!outcome.calibration);
        QVERIFY(outcome.refusal);
        QTEST(outcome.refusal->title, "title");
        QFETCH(QString, prompt_part);
        QVERIFY2(outcome.refusal->prompt.contains(prompt_part),
                 qPrintable(outcome.refusal->prompt));
        QTEST(outcome.refusal->icon, "icon");
    }

    // t stays beside a refused gauge or result, the clue to a typo (200 for
    // 20); it goes with refused points or places.
    void refusals_keep_t_data() {
        // The traced column is what outcome.traced_text must be after the refusal; an empty string
        // means no traced value.
        QTest::addColumn<TipCalibrationInput>("in");
        QTest::addColumn<QString>("traced");
        const auto ring = GaugeKind::ring;
        const QString t = QStringLiteral("14");
        // 200 - 14 = 186 is over half of 200, so this is refused as a result, yet the 14 still
        // shows.
        QTest::newRow("gauge 200 typed for 20") << calibration(traced_14, ring, "200") << t;
        QTest::newRow("gauge diameter empty") << calibration(traced_14, ring, "") << t;
        QTest::newRow("gauge diameter zero") << calibration(traced_14, ring, "0") << t;
        QTest::newRow("plug larger than the traced circle")
            << calibration(traced_14, GaugeKind::plug, "20") << t;
        // The traced diameter 2 × 7.00004 = 14.00008 is written with one place more than the three
        // asked for, 14.0001, as the tip is in the one-place row above.
        QTest::newRow("one place more than 3: four")
            << calibration({"-7.00004", "0", "7.00004", "0", "0", "7.00004"}, ring, "200")
            << QStringLiteral("14.0001");
        // The points here are sound, yet with the places refused the traced text is empty.
        QTest::newRow("places not a number")
            << calibration(traced_14, ring, "20", "6", "abc") << QString();
        QTest::newRow("a point missing")
            << calibration({"", "0", "7", "0", "0", "7"}, ring, "20") << QString();
    }
    // Only the missing calibration and the traced text are checked; the refusal itself is covered
    // by refuses.
    void refusals_keep_t() {
        QFETCH(TipCalibrationInput, in);
        const TipCalibrationOutcome outcome = calibrate_tip(in);
        QVERIFY(!outcome.calibration);
        QTEST(outcome.traced_text, "traced");
    }

    // The report must match exactly: lines end in CRLF with none after the last, the gauge and the
    // points appear as typed ("10.000", "4.8012"), and the results appear as calibrate_tip's
    // texts.
    void record_lists_gauge_points_and_results() {
        const auto in = calibration({"4.8012", "6.4016", "-8.002", "0", "0", "-8.002"},
                                    GaugeKind::plug, "10.000", "6");
        const auto outcome = calibrate_tip(in);
        QVERIFY(outcome.calibration);
        QCOMPARE(calibration_report(in, *outcome.calibration),
                 QStringLiteral("接触子直径校正ﾃﾞｰﾀー\r\n"
                                "ゲージ  栓ゲージ・マスター\t    径:10.000\r\n"
                                "計測値  x1:4.8012\t    y1:6.4016\r\n"
                                "計測値  x2:-8.002\t    y2:0\r\n"
                                "計測値  x3:0\t    y3:-8.002\r\n"
                                "校正結果\t軌跡径:16.004\t有効接触子直径:6.004\r\n"
                                "校正前の接触子直径:6"));
    }
};

// Builds a main that runs these slots with no GUI application object.
QTEST_GUILESS_MAIN(TipCalibrationTest)
#include "tst_tip_calibration.moc"
