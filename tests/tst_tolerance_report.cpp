// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// What the window shows and records of a tolerance, and the spread of its
// three points. The expected texts and factors are worked out by hand.
#include "core/circle_calc.h"
#include "core/fit/three_point_spread.h"
#include "core/tolerance/tolerance_limits.h"
#include "core/tolerance/tolerance_report.h"
#include "storage/cp932_codec.h"
#include "tests/support/tolerance_limits_of.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <optional>

using namespace varnelo;

namespace {

MeasurementInput three_points(const QStringList& six, const QString& mode = u"内径計測"_qs,
                              const QString& tip = u"6"_qs) {
    // The six strings are three x,y pairs in order, followed by tip and mode. The final field is
    // fixed at 3 for every test here.
    return {six[0], six[1], six[2], six[3], six[4], six[5], tip, mode, u"3"_qs};
}

} // namespace

class ToleranceReportTest : public QObject {
    Q_OBJECT
  private slots:
    // Canonical text turns ± into an explicit upper/lower pair and gives a sign to unsigned
    // non-zero deviations. It also turns full-width and typographic characters into ASCII, leaves
    // zero unsigned and keeps every digit of a deviation down to millionths.
    void canonical_text_reads_back_to_the_same_limits_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("hole class") << "20"
                                    << "H7"
                                    << "H7";
        QTest::newRow("shaft class, two letters") << "10"
                                                  << "js6"
                                                  << "js6";
        QTest::newRow("upper and zero") << "20"
                                        << "+0.021/0"
                                        << "+0.021/0";
        QTest::newRow("both below") << "12.5"
                                    << "-0.009/-0.025"
                                    << "-0.009/-0.025";
        QTest::newRow("symmetric") << "5"
                                   << "±0.01"
                                   << "+0.01/-0.01";
        QTest::newRow("without signs") << "20"
                                       << "0.02/0.01"
                                       << "+0.02/+0.01";
        QTest::newRow("full width") << "２０"
                                    << "＋０．０２／－０．０１"
                                    << "+0.02/-0.01";
        QTest::newRow("typographic minus") << "20"
                                           << "0/−0.013"
                                           << "0/-0.013";
        QTest::newRow("nanometres") << "0.5"
                                    << "+0.000001/-0.000002"
                                    << "+0.000001/-0.000002";
    }
    void canonical_text_reads_back_to_the_same_limits() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QString, canonical);
        const ToleranceLimits limits = limits_of(nominal, tolerance);
        QCOMPARE(tolerance_text(limits), canonical);
        // The nominal is written back with millimetre_text and paired with the canonical text.
        // Parsing them must give equal limits, so the stored text loses nothing.
        QCOMPARE(limits_of(millimetre_text(limits.nominal), canonical), limits);
    }

    // The result is the window's places or the places the limits need, whichever is larger. Only a
    // whole number from 0 to 9 counts as window places, full-width digits included; anything else
    // counts as none. For example, js6 at 10 has limits 9.9955 and 10.0045, which need 4 places,
    // so a window asking for 3 still gets 4.
    void places_follow_the_window_and_never_round_a_limit_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("window_places");
        QTest::addColumn<int>("places");
        QTest::newRow("H7 at 3 places") << "20"
                                        << "H7"
                                        << "3" << 3;
        QTest::newRow("H7 at 4 places") << "20"
                                        << "H7"
                                        << "4" << 4;
        QTest::newRow("H7 at 9 places") << "20"
                                        << "H7"
                                        << "9" << 9;
        QTest::newRow("H7 at 0 places: the limit's own 3") << "20"
                                                           << "H7"
                                                           << "0" << 3;
        QTest::newRow("js6's half micrometre at 3 places") << "10"
                                                           << "js6"
                                                           << "3" << 4;
        QTest::newRow("a finer nominal size") << "20.0005"
                                              << "+0.01/0"
                                              << "2" << 4;
        QTest::newRow("no places") << "20"
                                   << "H7"
                                   << "" << 3;
        QTest::newRow("not a number") << "20"
                                      << "H7"
                                      << "abc" << 3;
        QTest::newRow("beyond 9") << "20"
                                  << "H7"
                                  << "10" << 3;
        QTest::newRow("fractional") << "20"
                                    << "H7"
                                    << "2.5" << 3;
        QTest::newRow("negative") << "20"
                                  << "H7"
                                  << "-1" << 3;
        QTest::newRow("full width") << "20"
                                    << "H7"
                                    << "５" << 5;
    }
    void places_follow_the_window_and_never_round_a_limit() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QString, window_places);
        QFETCH(int, places);
        QCOMPARE(tolerance_places(limits_of(nominal, tolerance), window_places), places);
    }

    // Lengths are integers with six implied decimals of a millimetre: 20'000'000 prints as 20.
    // Places pad with zeros but never cut. For 10'004'500 the fourth decimal is 5, so at 3 places
    // it still prints all four, as 10.0045.
    void fixed_length_text_pads_and_never_cuts_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        QTest::newRow("20 at 3") << qint64(20'000'000) << 3 << "20.000";
        QTest::newRow("20.021 at 3") << qint64(20'021'000) << 3 << "20.021";
        QTest::newRow("20.021 at 5") << qint64(20'021'000) << 5 << "20.02100";
        QTest::newRow("10.0045 at 3: its own 4") << qint64(10'004'500) << 3 << "10.0045";
        QTest::newRow("20 at 0") << qint64(20'000'000) << 0 << "20";
        QTest::newRow("negative") << qint64(-4'500) << 4 << "-0.0045";
    }
    void fixed_length_text_pads_and_never_cuts() {
        QFETCH(qint64, length);
        QFETCH(int, places);
        QFETCH(QString, text);
        QCOMPARE(fixed_length_text(length, places), text);
    }

    // Worked by hand against H7 at 20 (20.000 to 20.021), the window at 3
    // places unless a row says otherwise.
    void view_judges_the_diameter_as_shown_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("places");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("shown_tolerance");
        QTest::addColumn<QString>("limits");
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<QString>("distance");
        // Packs the nine column texts of a row into one call, in the order the columns are
        // declared.
        const auto row = [](const char* name, const char* nominal, const char* tolerance,
                            const char* places, const char* diameter, const char* verdict,
                            const char* shown_tolerance, const char* limits, const char* deviation,
                            const char* distance) {
            QTest::newRow(name) << QString::fromUtf8(nominal) << QString::fromUtf8(tolerance)
                                << QString::fromUtf8(places) << QString::fromUtf8(diameter)
                                << QString::fromUtf8(verdict) << QString::fromUtf8(shown_tolerance)
                                << QString::fromUtf8(limits) << QString::fromUtf8(deviation)
                                << QString::fromUtf8(distance);
        };
        // The deviation is diameter minus nominal, +0.017. Against the limits, 20.021 − 20.017 =
        // 0.004 to the upper and 0.017 to the lower, so the nearer upper limit is reported.
        row("within, nearer the upper limit", "20", "H7", "3", "20.017", "合格", "φ20 H7",
            "20.000～20.021", "+0.017", "上限まで 0.004");
        // Here 0.003 to the lower against 0.018 to the upper, so the distance is to the lower
        // limit.
        row("within, nearer the lower limit", "20", "H7", "3", "20.003", "合格", "φ20 H7",
            "20.000～20.021", "+0.003", "下限まで 0.003");
        // A diameter equal to a limit counts as within, with a distance of zero.
        row("on the upper limit: within", "20", "H7", "3", "20.021", "合格", "φ20 H7",
            "20.000～20.021", "+0.021", "上限まで 0.000");
        // The text 20 equals the lower limit 20.000. A zero deviation is shown unsigned, padded to
        // the places.
        row("on the lower limit, shown without zeros", "20", "H7", "3", "20", "合格", "φ20 H7",
            "20.000～20.021", "0.000", "下限まで 0.000");
        // Outside, the distance is how far past the limit: 20.023 − 20.021 = 0.002.
        row("above", "20", "H7", "3", "20.023", "上限超え", "φ20 H7", "20.000～20.021", "+0.023",
            "上限を 0.002 超え");
        row("below", "20", "H7", "3", "19.998", "下限割れ", "φ20 H7", "20.000～20.021", "-0.002",
            "下限を 0.002 割れ");
        // The same diameter at 4 places: every length text, deviation and distance is padded to
        // four decimals.
        row("at 4 places", "20", "H7", "4", "20.017", "合格", "φ20 H7", "20.0000～20.0210",
            "+0.0170", "上限まで 0.0040");
        // 10.005 − 10.0045 = 0.0005 over the upper limit of js6 at 10.
        row("half micrometres, at 4 places", "10", "js6", "4", "10.005", "上限超え", "φ10 js6",
            "9.9955～10.0045", "+0.0050", "上限を 0.0005 超え");
        // Limits 12.5 − 0.025 = 12.475 and 12.5 − 0.009 = 12.491. 12.48 is 0.005 above the lower
        // limit and 0.011 below the upper, so the lower one is reported. The deviation is 12.48 −
        // 12.5 = −0.020.
        row("deviations below the nominal size", "12.5", "-0.009/-0.025", "3", "12.48", "合格",
            "φ12.5 -0.009/-0.025", "12.475～12.491", "-0.020", "下限まで 0.005");
        // At exactly 0.010 from both limits, the tie goes to the upper limit.
        row("equally near both: the upper", "20", "±0.01", "3", "20", "合格", "φ20 +0.01/-0.01",
            "19.990～20.010", "0.000", "上限まで 0.010");
        // An empty diameter gives empty verdict, deviation and distance, while the tolerance and
        // limits texts are still shown.
        row("no diameter shown", "20", "H7", "3", "", "", "φ20 H7", "20.000～20.021", "", "");
    }
    void view_judges_the_diameter_as_shown() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QString, places);
        QFETCH(QString, diameter);
        QFETCH(QString, verdict);
        QFETCH(QString, shown_tolerance);
        QFETCH(QString, limits);
        QFETCH(QString, deviation);
        QFETCH(QString, distance);
        const ToleranceView view = view_tolerance(limits_of(nominal, tolerance), diameter, places);
        // Having a verdict and having non-empty verdict text go together in every row.
        QCOMPARE(view.verdict.has_value(), !verdict.isEmpty());
        QCOMPARE(view.verdict_text, verdict);
        QCOMPARE(view.tolerance, shown_tolerance);
        QCOMPARE(view.limits, limits);
        QCOMPARE(view.deviation, deviation);
        QCOMPARE(view.distance, distance);
    }

    // Shown with fewer decimals than a limit has, a diameter far outside
    // can show as a limit: 20.4 at 0 places is 20, within 20.000～20.021.
    // No verdict then, in the strip and in the record, and the places asked
    // for.
    void coarse_places_give_no_verdict_data() {
        // In each row the shown diameter, taken at its places, could hide a value outside the
        // limits. 20.02 at 2 places covers values from 20.015 to 20.025, and so straddles the
        // upper limit 20.021. The needed column holds the places the limits themselves have.
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("places");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("needed");
        QTest::newRow("H7 at 0 places: 20.4 shown as 20")
            << u"20"_qs << u"H7"_qs << u"0"_qs << u"20"_qs << u"3"_qs;
        QTest::newRow("H7 at 2 places")
            << u"20"_qs << u"H7"_qs << u"2"_qs << u"20.02"_qs << u"3"_qs;
        QTest::newRow("js6 at 3 places, limits of 4")
            << u"10"_qs << u"js6"_qs << u"3"_qs << u"10.005"_qs << u"4"_qs;
    }
    void coarse_places_give_no_verdict() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QString, places);
        QFETCH(QString, diameter);
        QFETCH(QString, needed);
        const ToleranceLimits limits = limits_of(nominal, tolerance);
        const ToleranceView view = view_tolerance(limits, diameter, places);
        // No verdict at all, rather than a pass, and the same hint number appears in the hint, the
        // reason and the record line.
        QVERIFY(!view.verdict);
        QCOMPARE(view.verdict_text, u"判定不可"_qs);
        QCOMPARE(view.no_verdict_hint, u"小数桁数を %1 以上にすると判定します"_qs.arg(needed));
        QVERIFY(view.no_verdict_reason.contains(u"小数桁数を %1 以上に"_qs.arg(needed)));
        QVERIFY(tolerance_record_line(limits, diameter, places).endsWith(u"\t判定:判定不可"_qs));
        // With the places the limits need, judged again.
        QVERIFY(view_tolerance(limits, diameter, needed).verdict);
    }

    // The line's bytes in code page 932, as Python's cp932 codec encodes the
    // text written in the header.
    void record_line_is_one_line_of_code_page_932_data() {
        // The line is tab-separated: a header field, then the nominal, the tolerance, the lower
        // and upper limits at the asked places, and the verdict. With no diameter, the verdict
        // field reads なし.
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("cp932");
        QTest::newRow("within")
            << "20.017"
            << "公差判定\t呼び寸法:20\t公差:H7\t下限:20.000\t上限:20.021\t判定:合格"
            << QByteArray::fromHex("8cf68db794bb92e8098cc482d190a196403a3230098cf68db73a483709"
                                   "89ba8cc03a32302e303030098fe38cc03a32302e3032310994bb92e83a"
                                   "8d878a69");
        QTest::newRow("above")
            << "20.023"
            << "公差判定\t呼び寸法:20\t公差:H7\t下限:20.000\t上限:20.021\t判定:上限超え"
            << QByteArray::fromHex("8cf68db794bb92e8098cc482d190a196403a3230098cf68db73a483709"
                                   "89ba8cc03a32302e303030098fe38cc03a32302e3032310994bb92e83a"
                                   "8fe38cc092b482a6");
        QTest::newRow("no diameter")
            << ""
            << "公差判定\t呼び寸法:20\t公差:H7\t下限:20.000\t上限:20.021\t判定:なし"
            << QByteArray::fromHex("8cf68db794bb92e8098cc482d190a196403a3230098cf68db73a483709"
                                   "89ba8cc03a32302e303030098fe38cc03a32302e3032310994bb92e83a"
                                   "82c882b5");
    }
    void record_line_is_one_line_of_code_page_932() {
        QFETCH(QString, diameter);
        QFETCH(QString, line);
        QFETCH(QByteArray, cp932);
        const QString made =
            tolerance_record_line(limits_of(u"20"_qs, u"H7"_qs), diameter, u"3"_qs);
        QCOMPARE(made, line);
        // No CR or LF inside, so the text stays a single line in the record file.
        QVERIFY(!made.contains(u'\r') && !made.contains(u'\n'));
        QCOMPARE(encode_cp932(made), cp932);
    }

    // The factor by hand. The circle through three points linearised: a
    // point i moved by d_i along its direction n_i from the centre moves the
    // centre by dc and the radius by dr with n_i·dc + dr = d_i for each i.
    // By Cramer's rule, with θ_i the points' angles about the centre,
    //   dr/d_1 = sin(θ3−θ2) / (sin(θ3−θ2) + sin(θ1−θ3) + sin(θ2−θ1))
    // and cyclically; the diameter moves twice as far.
    void three_point_spread_by_hand_data() {
        // Columns: three x,y points; the largest angle between neighbouring points about the
        // centre, in degrees; whether that gap exceeds 180°; and the diameter shift per
        // micrometre, which is twice the largest |dr|. In the 3-4-5 row, the largest |dr| is 1.5,
        // so the factor is 3.
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("less_than_half");
        QTest::addColumn<double>("factor");
        // 0°, 90°, 180°: the sines 1, 0, 1 over 2: dr = 1/2, 0, 1/2.
        QTest::newRow("a semicircle exactly: not less")
            << QStringList{"7.0085", "0", "0", "7.0085", "-7.0085", "0"} << 180.0 << false << 1.0;
        // 90°, 210°, 330°: every sine sin 120°, dr = 1/3 each.
        QTest::newRow("spread evenly")
            << QStringList{"0", "10", "-8.660254037844386", "-5", "8.660254037844386", "-5"}
            << 120.0 << false << 2.0 / 3;
        // 53.13°, 0°, −53.13° (3-4-5): the sines −0.8, 0.96, −0.8 over
        // −0.64: dr = 1.25, −1.5, 1.25 (summing to 1: all points out by d
        // make the circle d larger). The largest gap 360° − 2·53.13°.
        QTest::newRow("on a short arc, 3-4-5")
            << QStringList{"3", "4", "5", "0", "3", "-4"}
            << 360 - 2 * std::atan2(4.0, 3.0) * 180 / std::numbers::pi << true << 3.0;
        // −30°, 0°, 30°: the sines 1/2, −√3/2, 1/2 over 1 − √3/2: the middle
        // point's dr = √3/(2 − √3) = 3 + 2√3.
        QTest::newRow("on a 60 degree arc")
            << QStringList{"8.660254037844387", "-5", "10", "0", "8.660254037844387", "5"} << 300.0
            << true << 2 * (3 + 2 * std::sqrt(3.0));
    }
    void three_point_spread_by_hand() {
        QFETCH(QStringList, points);
        QFETCH(double, gap);
        QFETCH(bool, less_than_half);
        QFETCH(double, factor);
        const std::optional<ThreePointSpread> spread = three_point_spread(three_points(points));
        QVERIFY(spread);
        // The gap is checked to an absolute 1e-9 degrees and the factor to a relative 1e-9. A
        // failure prints the actual value to 17 significant digits.
        QVERIFY2(std::fabs(spread->largest_gap_degrees - gap) < 1e-9,
                 qPrintable(QString::number(spread->largest_gap_degrees, 'g', 17)));
        // A gap of exactly 180° gives false: only a gap strictly above half a turn sets
        // less_than_half.
        QCOMPARE(spread->less_than_half, less_than_half);
        QVERIFY2(std::fabs(spread->diameter_shift_per_micrometre - factor) < 1e-9 * factor,
                 qPrintable(QString::number(spread->diameter_shift_per_micrometre, 'g', 17)));
    }

    // The tip moves the diameter by a constant: neither it nor the mode
    // changes how the points carry an error.
    void three_point_spread_ignores_tip_and_mode() {
        // The same 3-4-5 points are read once as a bore with the default tip of 6 and once as a
        // shaft with tip 2.
        const QStringList points{"3", "4", "5", "0", "3", "-4"};
        const auto bore = three_point_spread(three_points(points));
        const auto shaft = three_point_spread(three_points(points, u"外径計測"_qs, u"2"_qs));
        QVERIFY(bore && shaft);
        QCOMPARE(shaft->diameter_shift_per_micrometre, bore->diameter_shift_per_micrometre);
        QCOMPARE(shaft->largest_gap_degrees, bore->largest_gap_degrees);
    }

    // Points on a line, an empty coordinate, a coordinate that is not a number, or a mode text
    // other than the two used above: each leaves no circle to spread.
    void three_point_spread_needs_a_circle_data() {
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("mode");
        QTest::newRow("on one line") << QStringList{"0", "0", "1", "1", "2", "2"} << "内径計測";
        QTest::newRow("a point missing") << QStringList{"0", "0", "1", "1", "2", ""} << "内径計測";
        QTest::newRow("not a number") << QStringList{"0", "0", "1", "x", "2", "0"} << "内径計測";
        QTest::newRow("an unknown mode") << QStringList{"3", "4", "5", "0", "3", "-4"} << "真円度";
    }
    void three_point_spread_needs_a_circle() {
        QFETCH(QStringList, points);
        QFETCH(QString, mode);
        // three_point_spread returns an empty optional for each of these rows rather than a
        // factor.
        QVERIFY(!three_point_spread(three_points(points, mode)));
    }
};

// As in the file test: runs the slots without a GUI application, with moc output included for the
// Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(ToleranceReportTest)
#include "tst_tolerance_report.moc"
