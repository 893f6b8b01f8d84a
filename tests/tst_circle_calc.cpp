// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"
#include "core/places_rounder.h"
#include "tests/support/comma_locale.h"
#include "tests/support/message_icon_metatype.h"

#include <QTest>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace varnelo;
using Kind = CalculationOutcome::Kind;

namespace {

// The two mode texts that compute_circle accepts. The rows below show that inner adds the tip to
// the traced diameter and outer subtracts it: with a traced diameter of 20 and a tip of 2, they
// give 22 and 18.
const QString inner = QStringLiteral("内径計測");
const QString outer = QStringLiteral("外径計測");
// The whole prompt expected for every collinear or coincident-point rejection.
// rejects_points_that_define_no_circle compares it in full only for rows with the straight-line
// title.
const QString straight_line_prompt =
    QStringLiteral("3点が一直線上にあるか、2点が同じ位置にあるため、円を計算できません。\n"
                   "測定点を確認してください。");

// Builds a MeasurementInput from raw texts, in field order: three points, tip, mode, places.
// Nothing is parsed here, so spaces, trailing zeros and commas reach compute_circle exactly as a
// user would type them. The mode defaults to the inner entry and places to "3".
MeasurementInput input(QString x1, QString y1, QString x2, QString y2, QString x3, QString y3,
                       QString tip, QString mode = QStringLiteral("内径計測"),
                       QString places = QStringLiteral("3")) {
    // Aggregate initialisation, so the argument order must follow MeasurementInput's field order.
    return {x1, y1, x2, y2, x3, y3, tip, mode, places};
}

// Compares the stored bytes rather than using ==, so 0.0 and -0.0 count as different. This is what
// a to-the-last-bit check needs.
bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every bit of a double, as in the hexfloat literals below.
QString hex_text(double v) {
    // 64 bytes is more than any hex double needs: sign, "0x1.", 13 hex digits, "p", and an
    // exponent of at most five characters.
    char buffer[64];
    // to_chars writes no terminating zero, so the length is taken from the returned end pointer
    // instead.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::hex).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace

// Data-driven checks of compute_circle, round_and_report, PlacesRounder and offsets_shown. Each
// *_data slot declares named columns that the matching slot fetches, so the QFETCH names and types
// must match the addColumn lines.
class CircleCalcTest : public QObject {
    Q_OBJECT
  private slots:
    // Every case runs under a locale whose decimal separator is a comma. The dotted inputs, and
    // the "1,5" row being refused, therefore show that parsing does not follow the process locale.
    void initTestCase() { enter_comma_decimal_locale(); }

    // Expected centre, diameter, and the offsets of point 3 from the centre. In the first row the
    // points (0,0), (10,0), (0,10) give centre (5,5) and radius √50, and the offsets are (0−5,
    // 10−5) = (−5, 5).
    void computes_circle_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("dia");
        QTest::addColumn<double>("ox");
        QTest::addColumn<double>("oy");
        QTest::newRow("first chords P1P2 then P2P3, inner, tip 0")
            << input("0", "0", "10", "0", "0", "10", "0") << 5.0 << 5.0 << 2 * std::sqrt(50.0)
            << -5.0 << 5.0;
        // Here the circle has centre (0,0) and radius 10, so the traced diameter is 20; the outer
        // mode takes away the tip of 2 to give 18. Point 3 is (−10,0), so its offsets are (−10,
        // 0).
        QTest::newRow("y2 equals y3 selects P2P3 then P1P2, outer subtracts tip")
            << input("0", "10", "10", "0", "-10", "0", "2", outer) << 0.0 << 0.0 << 18.0 << -10.0
            << 0.0;
        QTest::newRow("same points, inner adds tip")
            << input("0", "10", "10", "0", "-10", "0", "2", inner) << 0.0 << 0.0 << 22.0 << -10.0
            << 0.0;
        // " 1.50 " is read as 1.5. The points (1.5,0), (−1.5,0), (0,1.5) lie on a circle of radius
        // 1.5 about the origin.
        QTest::newRow("texts with spaces and trailing zeros are numbers")
            << input(" 1.50 ", "0", "-1.5", "0", "0", "1.5", "0") << 0.0 << 0.0 << 3.0 << 0.0
            << 1.5;
        // y1 is "1" and y2 is "1.0": the same number written differently, so the equal-text check
        // does not fire. The centre is (0,1) and the radius 3, so the diameter is 6, plus the tip
        // of 1, giving 7.
        QTest::newRow("y texts differ only in writing, values distinct")
            << input("3", "1", "-3", "1.0", "0", "4", "1") << 0.0 << 1.0 << 7.0 << 0.0 << 3.0;
        // The manual pages' example; the values are the exact circumcentre of
        // the typed points, worked out in rationals to 40 digits.
        QTest::newRow("manual page example, bore with a 6 mm tip")
            << input("10.012", "0.004", "-0.017", "-9.988", "-9.991", "0.021", "6", inner)
            << 0.010500820848905328 << 0.013465849450193001 << 26.003007317187667
            << -10.001500820848905 << 0.0075341505498069993;
    }
    // Compares within an absolute 1e-12 rather than exactly. Agreement to the last bit is left to
    // centre_follows_the_fixed_grouping. The failure messages print the value found, the diameter
    // to 17 digits.
    void computes_circle() {
        QFETCH(MeasurementInput, in);
        const auto outcome = compute_circle(in);
        QCOMPARE(outcome.kind, Kind::computed);
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, dia);
        QFETCH(double, ox);
        QFETCH(double, oy);
        // At magnitudes up to about 26, as in these rows, 1e-12 allows a few hundred units in the
        // last place.
        const double tolerance = 1e-12;
        QVERIFY2(std::fabs(outcome.result.cx - cx) < tolerance,
                 qPrintable(QString::number(outcome.result.cx)));
        QVERIFY2(std::fabs(outcome.result.cy - cy) < tolerance,
                 qPrintable(QString::number(outcome.result.cy)));
        QVERIFY2(std::fabs(outcome.result.dia - dia) < tolerance,
                 qPrintable(QString::number(outcome.result.dia, 'g', 17)));
        QVERIFY2(std::fabs(outcome.result.ox - ox) < tolerance,
                 qPrintable(QString::number(outcome.result.ox)));
        QVERIFY2(std::fabs(outcome.result.oy - oy) < tolerance,
                 qPrintable(QString::number(outcome.result.oy)));
    }

    // The centre must come out of exactly this order of operations, so that
    // results agree to the last bit with the established formula. The
    // expected bits were worked out once, outside this program, by carrying
    // out that grouping step by step in IEEE doubles (Python floats,
    // math.pow for squares). The textbook determinant form of the same
    // centre gives other last bits for every row, and the exact centre of
    // the typed points (in rationals) lies within 67 units in the last place.
    void centre_follows_the_fixed_grouping_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("dia");
        QTest::addColumn<double>("ox");
        QTest::addColumn<double>("oy");
        // Here y2 (−0.2) differs from y3 (9.7), so the chords are taken as P1P2 then P2P3, as in
        // the first computes_circle row.
        QTest::newRow("first selection, awkward decimals")
            << input("0.1", "0.7", "10.3", "-0.2", "0.9", "9.7", "0") << 0x1.6631ce31ce31ep+2
            << 0x1.2fce0fce0fce1p+2 << 0x1.b4db137a876dap+3 << -0x1.2c98349834984p+2
            << 0x1.3cfebcfebcfebp+2;
        // Here y2 equals y3 (both "0.1"), which selects the other chord order, P2P3 then P1P2.
        QTest::newRow("second selection, awkward decimals")
            << input("0.3", "10.1", "9.7", "0.1", "-10.3", "0.1", "0") << -0x1.3333333333340p-2
            << 0x1.e353f7ced9146p-4 << 0x1.400021f94d3e2p+4 << -0x1.4000000000000p+3
            << -0x1.26e978d4fdeb0p-6;
        // The centre lies near (1005, 2005). Subtracting coordinates of that size leaves the
        // centre with more rounding than the small offsets would suggest.
        QTest::newRow("large offsets from origin")
            << input("1000.123", "2000.456", "1010.789", "2000.001", "1000.5", "2010.333", "0")
            << 0x1.f6d575b5913b6p+9 << 0x1.f54c29ea6f9dep+10 << 0x1.d29b0d021841cp+3
            << -0x1.4abadac89db00p+2 << 0x1.4925f4cbc6800p+2;
    }
    // Checks all five values bit for bit. On a mismatch, the message gives the index (0 is cx
    // through 4 is oy) and both values in hex, so the differing bits can be read directly.
    void centre_follows_the_fixed_grouping() {
        QFETCH(MeasurementInput, in);
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, dia);
        QFETCH(double, ox);
        QFETCH(double, oy);
        const auto outcome = compute_circle(in);
        QCOMPARE(outcome.kind, Kind::computed);
        const CircleResult& r = outcome.result;
        const QList<double> actual{r.cx, r.cy, r.dia, r.ox, r.oy};
        const QList<double> expected{cx, cy, dia, ox, oy};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QVERIFY2(same_bits(actual[i], expected[i]),
                     qPrintable(QStringLiteral("value %1: %2, expected %3")
                                    .arg(i)
                                    .arg(hex_text(actual[i]), hex_text(expected[i]))));
        }
    }

    // Only the first failed check is reported. Missing text comes first; then the coordinates in
    // the order x1, x2, x3, y1, y2, y3; then the tip; then the equal-text checks. A missing-input
    // outcome carries no title and no icon.
    void reports_first_failed_check_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        const QString missing = QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです");
        const QString chars = QStringLiteral("文字エラーです");
        const QString line = QStringLiteral("直線エラーです");
        // Stored as an int because the "kind" column is an int; the enum is compared through int
        // in the test slot.
        const int rejected = int(Kind::rejected);
        QTest::newRow("all coordinates empty")
            << input("", "", "", "", "", "", "6") << int(Kind::missing_input) << missing
            << QString() << MessageIcon::none;
        QTest::newRow("missing x1 wins over non-numeric y2")
            << input("", "0", "1", "abc", "2", "3", "6") << int(Kind::missing_input) << missing
            << QString() << MessageIcon::none;
        QTest::newRow("missing y3 only")
            << input("0", "0", "1", "1", "2", "", "6") << int(Kind::missing_input) << missing
            << QString() << MessageIcon::none;
        // Each coordinate alone empty, the others a valid circle.
        const char* const coordinates[] = {"x1", "y1", "x2", "y2", "x3", "y3"};
        // Clears each field of the valid circle (0,0), (10,0), (0,10) in turn, so the empty field
        // is the only thing wrong. addRow names the row after that field.
        for (int empty = 0; empty < 6; ++empty) {
            QString texts[] = {"0", "0", "10", "0", "0", "10"};
            texts[empty].clear();
            QTest::addRow("only %s empty", coordinates[empty])
                << input(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], "6")
                << int(Kind::missing_input) << missing << QString() << MessageIcon::none;
        }
        // A single space is not empty, so it passes the missing check but fails as a number: X1 is
        // reported.
        QTest::newRow("spaces are not missing but not numeric")
            << input(" ", "0", "1", "1", "2", "3", "6") << rejected
            << QStringLiteral("X１に数字を認識できません") << chars << MessageIcon::question;
        QTest::newRow("x3 checked before y1")
            << input("0", "a", "1", "1", "b", "3", "6") << rejected
            << QStringLiteral("X３に数字を認識できません") << chars << MessageIcon::question;
        // "1,5" is refused even under the comma locale set in initTestCase.
        QTest::newRow("x2 bad") << input("0", "0", "1,5", "1", "2", "3", "6") << rejected
                                << QStringLiteral("X２に数字を認識できません") << chars
                                << MessageIcon::question;
        QTest::newRow("y1 bad wins over empty tip")
            << input("0", "abc", "1", "1", "2", "3", "") << rejected
            << QStringLiteral("Y１に数字を認識できません") << chars << MessageIcon::question;
        QTest::newRow("y2 bad") << input("0", "0", "1", "x", "2", "3", "6") << rejected
                                << QStringLiteral("Y２に数字を認識できません") << chars
                                << MessageIcon::question;
        QTest::newRow("y3 bad") << input("0", "0", "1", "1", "2", "3a", "6") << rejected
                                << QStringLiteral("Y３に数字を認識できません") << chars
                                << MessageIcon::question;
        QTest::newRow("tip empty")
            << input("0", "0", "10", "0", "0", "10", "") << rejected
            << QStringLiteral("接触子直径に数字を認識できません") << chars << MessageIcon::question;
        QTest::newRow("same x texts")
            << input("5", "0", "5", "1", "5", "2", "6") << rejected
            << QStringLiteral("x1 x2 x3 が同じで  エラー") << line << MessageIcon::question;
        // Three identical y texts produce the same x-labelled prompt as three identical x texts.
        QTest::newRow("same y texts give the same prompt")
            << input("0", "3", "1", "3", "2", "3", "6") << rejected
            << QStringLiteral("x1 x2 x3 が同じで  エラー") << line << MessageIcon::question;
        // The texts differ ("3" and "3.0") but the values are equal, which gives the separate
        // y-labelled prompt.
        QTest::newRow("y equal as numbers but typed differently")
            << input("0", "3", "1", "3.0", "2", "3", "6") << rejected
            << QStringLiteral("y1 y2 y3 が同じで  エラー") << line << MessageIcon::question;
        // The x texts are identical while the y values are equal only as numbers. The x prompt
        // wins, so the text check runs before the numeric one.
        QTest::newRow("same texts checked before numeric y equality")
            << input("5", "3", "5", "3.0", "5", "3", "6") << rejected
            << QStringLiteral("x1 x2 x3 が同じで  エラー") << line << MessageIcon::question;
    }
    // Input rejections must also leave arithmetic_failure false. That flag separates them from the
    // geometric and overflow rejections further down, which set it.
    void reports_first_failed_check() {
        QFETCH(MeasurementInput, in);
        QFETCH(int, kind);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        QFETCH(MessageIcon, icon);
        const auto outcome = compute_circle(in);
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message.prompt, prompt);
        QCOMPARE(outcome.message.title, title);
        QCOMPARE(outcome.message.icon, icon);
        QVERIFY(!outcome.arithmetic_failure);
    }

    // A bore is never computed as a shaft: only the two list entries count.
    // Points (0, 10), (10, 0), (-10, 0) trace a circle of 20; the tip is 2.
    void mode_is_one_of_the_two_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("dia"); // 0: refused
        QTest::newRow("bore adds the tip") << inner << 22.0;
        QTest::newRow("shaft subtracts the tip") << outer << 18.0;
        QTest::newRow("bore typed short") << QStringLiteral("内径") << 0.0;
        QTest::newRow("bore with a trailing space") << inner + u' ' << 0.0;
        QTest::newRow("shaft with a leading space") << u' ' + outer << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("latin letters") << QStringLiteral("ABC") << 0.0;
    }
    // A dia of 0 in the data marks a refusal. A refusal must have the mode title, a question icon,
    // a prompt naming both list entries, and no arithmetic failure.
    void mode_is_one_of_the_two() {
        QFETCH(QString, mode);
        QFETCH(double, dia);
        const auto outcome = compute_circle(input("0", "10", "10", "0", "-10", "0", "2", mode));
        if (dia != 0) {
            QCOMPARE(outcome.kind, Kind::computed);
            QCOMPARE(outcome.result.dia, dia);
            return;
        }
        QCOMPARE(outcome.kind, Kind::rejected);
        QVERIFY(!outcome.arithmetic_failure); // told at start-up too
        QCOMPARE(outcome.message.title, QStringLiteral("計測モードエラーです"));
        QVERIFY(outcome.message.prompt.contains(QStringLiteral("「内径計測」")));
        QVERIFY(outcome.message.prompt.contains(QStringLiteral("「外径計測」")));
        QCOMPARE(outcome.message.icon, MessageIcon::question);
    }

    // Every row here sets arithmetic_failure. Line rejections use the question icon; overflow uses
    // the calculation title with a warning icon.
    void rejects_points_that_define_no_circle_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        const QString line = QStringLiteral("直線エラーです");
        const QString calc = QStringLiteral("計算エラーです");
        const MessageIcon question = MessageIcon::question;
        // Exactly collinear even in binary: the cross product of the chords is 0.
        QTest::newRow("three distinct points on a slanted line")
            << input("0", "0", "1", "1", "2", "2", "6") << line << question;
        QTest::newRow("slanted line with inexact decimals")
            << input("0", "0", "0.1", "0.1", "0.3", "0.3", "6") << line << question;
        // Writing "1.0" keeps the x texts from being identical, so this row gets past the
        // equal-text check and reaches the geometric one.
        QTest::newRow("vertical line, x typed differently")
            << input("1", "0", "1.0", "5", "1", "9", "6") << line << question;
        // In doubles the chords' cross product is 2.4e-17, six rounding units
        // of their lengths, not 0.
        QTest::newRow("collinear as typed, not in binary")
            << input("0.2", "1.88", "0.3", "1.97", "0.1", "1.79", "6") << line << question;
        // Typed on the line through (3.87, 7.22) with step (0.14, -0.06); in
        // doubles the cross product is 15.5 rounding units of the lengths'
        // product (worked out in Python with the same operations), near the
        // edge of what still counts as a line.
        QTest::newRow("collinear as typed, 15.5 rounding units off in binary")
            << input("3.87", "7.22", "4.43", "6.98", "3.73", "7.28", "6") << line << question;
        // A zero-length chord, so no perpendicular bisector exists.
        QTest::newRow("P1 equals P2")
            << input("1", "2", "1", "2", "5", "7", "6") << line << question;
        QTest::newRow("P1 equals P3 typed differently")
            << input("1", "2", "4", "9", "1.0", "2.0", "6") << line << question;
        QTest::newRow("P2 equals P3 on the second chord selection")
            << input("0", "5", "3", "1", "3.0", "1", "6") << line << question;
        // The squares reach 1e400, past the largest double of about 1.8e308.
        QTest::newRow("squares overflow") << input("1e200", "0", "-1e200", "0", "0", "1e200", "0")
                                          << calc << MessageIcon::warning;
        // A circle of radius 5e199, not a line: the chords' lengths multiply
        // past the largest double, their cross product (1e200) does not.
        QTest::newRow("lengths' product overflows, not the cross product")
            << input("0", "0", "1e200", "0", "1e200", "1", "0") << calc << MessageIcon::warning;
    }
    // For titles other than the straight-line one, only a non-empty prompt is required.
    void rejects_points_that_define_no_circle() {
        QFETCH(MeasurementInput, in);
        QFETCH(QString, title);
        QFETCH(MessageIcon, icon);
        const auto outcome = compute_circle(in);
        QCOMPARE(outcome.kind, Kind::rejected);
        QVERIFY(outcome.arithmetic_failure);
        QCOMPARE(outcome.message.title, title);
        QCOMPARE(outcome.message.icon, icon);
        if (title == QStringLiteral("直線エラーです"))
            QCOMPARE(outcome.message.prompt, straight_line_prompt);
        else
            QVERIFY(!outcome.message.prompt.isEmpty());
    }

    // Rounds by floor((v + 5·0.1^(places+1))·10^places) / 10^places. For −12.5 at 0 places:
    // floor(−12.5 + 0.5) = −12, towards plus. For 1234.5 at −1: (1234.5 + 5)·0.1 = 123.95, floored
    // to 123, giving 1230.
    void rounds_halves_upwards_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("places");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.0005 to 3 rounds up") << 2.0005 << 3.0 << 2.001;
        // 1.2345 is stored slightly below itself, so adding 0.0005 stays under 1.235 and the
        // result floors to 1.234.
        QTest::newRow("1.2345 to 3 keeps binary error") << 1.2345 << 3.0 << 1.234;
        // 99.9996 + 0.0005 = 100.0001, and 100000.1 floors to 100000, giving 100.
        QTest::newRow("99.9996 to 3 carries") << 99.9996 << 3.0 << 100.0;
        QTest::newRow("12.5 to 0 goes up") << 12.5 << 0.0 << 13.0;
        QTest::newRow("-12.5 to 0 goes towards plus") << -12.5 << 0.0 << -12.0;
        QTest::newRow("-5 stays") << -5.0 << 3.0 << -5.0;
        QTest::newRow("sqrt 200 to 3") << 14.142135623730951 << 3.0 << 14.142;
        QTest::newRow("negative places round to tens") << 1234.5 << -1.0 << 1230.0;
        QTest::newRow("negative places, half goes up") << 1235.0 << -1.0 << 1240.0;
    }
    void rounds_halves_upwards() {
        QFETCH(double, value);
        QFETCH(double, places);
        QFETCH(double, expected);
        // QCOMPARE on doubles is a fuzzy comparison, so these rows check closeness. The bit-exact
        // check is in fractional_places_follow_the_formula.
        QCOMPARE(PlacesRounder(places)(value), expected);
    }

    void fractional_places_follow_the_formula() {
        // 10^1.5 is not a power of ten, but the steps stay the same:
        // floor((1.2345 + 5 * 0.1^2.5) * 10^1.5) / 10^1.5 = 39 / 10^1.5,
        // worked to 50 digits: 1.23328828746566793947956848..., whose
        // nearest double is this one.
        QVERIFY(same_bits(PlacesRounder(1.5)(1.2345), 0x1.3bb8c7fd3473bp+0));
    }

    // The display labels hold the rounded texts. The report joins its lines with CRLF, and its
    // last line carries the offsets only when they are shown. An empty expected report skips the
    // report comparison.
    void composes_report_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("report");
        QTest::newRow("six lines when offsets hidden")
            << input("0", "0", "10", "0", "0", "10", "0") << false
            << QStringList{"5", "5", "14.142", "-5", "5"}
            << QStringLiteral("内径計測ﾃﾞｰﾀー\r\n"
                              "計測値  x1:0\t    y1:0\r\n"
                              "計測値  x2:10\t    y2:0\r\n"
                              "計測値  x3:0\t    y3:10\r\n"
                              "計測子  径:0\r\n"
                              "中心計算結果\tx:5\ty:5\t直径:14.142");
        QTest::newRow("seven lines when offsets shown, inputs as typed")
            << input(" 1.50 ", "0", "-1.5", "0", "0", "1.50", "2", outer, "0") << true
            << QStringList{"0", "0", "1", "0", "2"}
            << QStringLiteral("外径計測ﾃﾞｰﾀー\r\n"
                              "計測値  x1: 1.50 \t    y1:0\r\n"
                              "計測値  x2:-1.5\t    y2:0\r\n"
                              "計測値  x3:0\t    y3:1.50\r\n"
                              "計測子  径:2\r\n"
                              "中心計算結果\tx:0\ty:0\t直径:1\r\n"
                              "新x3座標値:0\t新y3座標値:2");
        // The points give centre (12.5, 0) and diameter 2·17.677… = 35.355…. At 0 places 12.5 goes
        // up to 13, while the offsets −12.5 go up to −12. cy may come out as −0 and must still
        // read "0".
        QTest::newRow("halves up at zero places, negative zero shown as 0")
            << input("0", "12.5", "25", "-12.5", "0", "-12.5", "0", inner, "0") << false
            << QStringList{"13", "0", "35", "-12", "-12"} << QString();
    }
    void composes_report() {
        QFETCH(MeasurementInput, in);
        QFETCH(bool, shown);
        QFETCH(QStringList, labels);
        QFETCH(QString, report);
        const auto computed = compute_circle(in);
        QCOMPARE(computed.kind, Kind::computed);
        // The report echoes the typed texts, so it takes the input as well as the numeric result;
        // the flag decides whether the offset line is added.
        const auto outcome = round_and_report(in, computed.result, shown);
        QVERIFY(!outcome.failure);
        QVERIFY(outcome.display);
        const ResultDisplay& d = *outcome.display;
        QCOMPARE((QStringList{d.centre_x, d.centre_y, d.diameter, d.offset_x, d.offset_y}), labels);
        if (!report.isEmpty())
            QCOMPARE(d.report, report);
        QCOMPARE(d.offsets_visible, shown);
        // No row may end the report with a line break, with or without the offset line.
        QVERIFY(!d.report.endsWith(u'\n'));
    }

    // Centre (5, 5), traced diameter 2·√50 = 14.1421356..., plus the tip 0.5,
    // to three places: 14.642.
    void report_shows_inputs_as_typed_and_rounded_results() {
        const auto in = input("0", "0", "10", "0", "0", "10", "0.5");
        const auto computed = compute_circle(in);
        QCOMPARE(computed.kind, Kind::computed);
        // The flag is true, so a seventh line with the offsets (−5, 5) follows the diameter line.
        const auto outcome = round_and_report(in, computed.result, true);
        QVERIFY(outcome.display);
        QCOMPARE(outcome.display->report, QStringLiteral("内径計測ﾃﾞｰﾀー\r\n"
                                                         "計測値  x1:0\t    y1:0\r\n"
                                                         "計測値  x2:10\t    y2:0\r\n"
                                                         "計測値  x3:0\t    y3:10\r\n"
                                                         "計測子  径:0.5\r\n"
                                                         "中心計算結果\tx:5\ty:5\t直径:14.642\r\n"
                                                         "新x3座標値:-5\t新y3座標値:5"));
    }

    // Centre (5, 5), diameter 2·√50 = 14.1421356237309505; the rounded
    // values were worked to 60 digits by hand from the rounding steps.
    void decimal_places_outcomes_data() {
        QTest::addColumn<QString>("places");
        QTest::addColumn<QStringList>("centre_x_and_diameter"); // empty: nothing displayed
        QTest::addColumn<QString>("failure");                   // empty: no message
        const QString overflow = QStringLiteral("小数桁数「%1」では結果を丸められません。\n"
                                                "小数桁数を 0 から 9 の範囲で選んでください。");
        // Unreadable places give neither a display nor a message.
        QTest::newRow("letters end silently") << "abc" << QStringList{} << QString();
        QTest::newRow("empty ends silently") << "" << QStringList{} << QString();
        QTest::newRow("400 overflows") << "400" << QStringList{} << overflow.arg(u"400");
        QTest::newRow("-400 overflows") << "-400" << QStringList{} << overflow.arg(u"-400");
        // At 9 places, 14.1421356237… + 5e-10 floors to 14.142135624, while the centre stays 5.
        QTest::newRow("list entry 9") << "9" << QStringList{"5", "14.142135624"} << QString();
        // The spaces are ignored and 2.5 places are used as they are. For the centre 5: (5 +
        // 5·0.1^3.5)·10^2.5 ≈ 1581.64, which floors to 1581, and 1581/316.228 ≈ 4.99956.
        QTest::newRow("typed fraction is used unchanged")
            << " 2.5 " << QStringList{"4.99956098072621", "14.141705696273"} << QString();
    }
    void decimal_places_outcomes() {
        QFETCH(QString, places);
        QFETCH(QStringList, centre_x_and_diameter);
        QFETCH(QString, failure);
        const auto in = input("0", "0", "10", "0", "0", "10", "0", inner, places);
        // The result is used without checking its kind, since (0,0), (10,0), (0,10) always forms a
        // circle.
        const auto outcome = round_and_report(in, compute_circle(in).result, true);
        QCOMPARE(outcome.display.has_value(), !centre_x_and_diameter.isEmpty());
        if (outcome.display) {
            QCOMPARE((QStringList{outcome.display->centre_x, outcome.display->diameter}),
                     centre_x_and_diameter);
            // Offsets are shown here, so the diameter is followed by CRLF and the offset line.
            QVERIFY(outcome.display->report.contains(
                QStringLiteral("\t直径:") + centre_x_and_diameter[1] + QStringLiteral("\r\n")));
        }
        QCOMPARE(outcome.failure.has_value(), !failure.isEmpty());
        if (outcome.failure)
            QCOMPARE(*outcome.failure,
                     (Message{failure, QStringLiteral("計算エラーです"), MessageIcon::warning}));
    }

    // The prompt names what overflowed: the diameter, the centre X, or the power of ten for the
    // places itself.
    void rounding_failure_names_what_failed_data() {
        QTest::addColumn<QString>("extent");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("places");
        QTest::addColumn<QString>("prompt");
        const QString places_prompt =
            QStringLiteral("小数桁数「%1」では結果を丸められません。\n"
                           "小数桁数を 0 から 9 の範囲で選んでください。");
        // The diameter is about 1e306, and scaling it by 10^3 gives about 1e309, past the largest
        // double. The prompt asks to check both the tip and the measurements, since both go into
        // the diameter.
        QTest::newRow("huge tip diameter overflows the diameter, not the places")
            << "10"
            << "1e306"
            << "3"
            << QStringLiteral("直径の計算結果を小数桁数「3」で丸めると、数値の範囲を超えます。\n"
                              "接触子直径と測定値を確認してください。");
        // The centre is 5e9, and 5e9·10^300 overflows. The tip does not go into the centre, so
        // only the measurements are named.
        QTest::newRow("far centre overflows at many places")
            << "1e10"
            << "0"
            << "300"
            << QStringLiteral("中心Xの計算結果を小数桁数「300」で丸めると、数値の範囲を超えます。\n"
                              "測定値を確認してください。");
        // 10^400 overflows before any value is scaled by it, so the places are blamed.
        QTest::newRow("400 places overflow a power of ten")
            << "10"
            << "0"
            << "400" << places_prompt.arg(QStringLiteral("400"));
        QTest::newRow("-400 places overflow a power of ten")
            << "10"
            << "0"
            << "-400" << places_prompt.arg(QStringLiteral("-400"));
    }
    void rounding_failure_names_what_failed() {
        QFETCH(QString, extent);
        QFETCH(QString, tip);
        QFETCH(QString, places);
        QFETCH(QString, prompt);
        // (0, 0), (extent, 0), (0, extent): the centre lies at half the extent.
        const auto in = input("0", "0", extent, "0", "0", extent, tip, inner, places);
        const auto computed = compute_circle(in);
        QCOMPARE(computed.kind, Kind::computed);
        const auto outcome = round_and_report(in, computed.result, true);
        QVERIFY(!outcome.display);
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->prompt, prompt);
        QCOMPARE(outcome.failure->title, QStringLiteral("計算エラーです"));
    }

    // offsets_shown matches the caption exactly. Only the lowercase hide caption means the offsets
    // are shown. The capitalised form, which window_design lists for Command7, counts as hidden,
    // and so does any other text.
    void offset_visibility_follows_the_caption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        QTest::newRow("hide caption means shown") << QStringLiteral("新x3y3座標非表示") << true;
        QTest::newRow("show caption means hidden") << QStringLiteral("新x3y3座標表示") << false;
        QTest::newRow("design caption with capitals is hidden")
            << QStringLiteral("新X3Y3座標非表示") << false;
        QTest::newRow("other caption is hidden") << QStringLiteral("新x3y3座標") << false;
    }
    void offset_visibility_follows_the_caption() {
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        QCOMPARE(offsets_shown(caption), shown);
    }
};

// No widgets are needed here, so the tests run under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(CircleCalcTest)
#include "tst_circle_calc.moc"
