#include "comma_locale.h"
#include "core/circle_calc.h"

#include <QTest>
#include <cmath>
#include <cstring>

using namespace varnelo;
using Kind = CalculationOutcome::Kind;

Q_DECLARE_METATYPE(varnelo::MessageIcon)

namespace {

const QString inner = QStringLiteral("内径計測");
const QString outer = QStringLiteral("外径計測");

MeasurementInput input(QString x1, QString y1, QString x2, QString y2, QString x3, QString y3,
                       QString tip, QString mode = QStringLiteral("内径計測"),
                       QString places = QStringLiteral("3")) {
    return {x1, y1, x2, y2, x3, y3, tip, mode, places};
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class CircleCalcTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { enter_comma_decimal_locale(); }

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
        QTest::newRow("y2 equals y3 selects P2P3 then P1P2, outer subtracts tip")
            << input("0", "10", "10", "0", "-10", "0", "2", outer) << 0.0 << 0.0 << 18.0 << -10.0
            << 0.0;
        QTest::newRow("same points, inner adds tip")
            << input("0", "10", "10", "0", "-10", "0", "2", inner) << 0.0 << 0.0 << 22.0 << -10.0
            << 0.0;
        QTest::newRow("inner mode with trailing space counts as outer")
            << input("0", "10", "10", "0", "-10", "0", "2", inner + u' ') << 0.0 << 0.0 << 18.0
            << -10.0 << 0.0;
        QTest::newRow("typed mode text counts as outer")
            << input("0", "10", "10", "0", "-10", "0", "2", QStringLiteral("abc")) << 0.0 << 0.0
            << 18.0 << -10.0 << 0.0;
        QTest::newRow("texts with spaces and trailing zeros are numbers")
            << input(" 1.50 ", "0", "-1.5", "0", "0", "1.5", "0") << 0.0 << 0.0 << 3.0 << 0.0
            << 1.5;
        QTest::newRow("y texts differ only in writing, values distinct")
            << input("3", "1", "-3", "1.0", "0", "4", "1") << 0.0 << 1.0 << 7.0 << 0.0 << 3.0;
    }
    void computes_circle() {
        QFETCH(MeasurementInput, in);
        const auto outcome = compute_circle(in);
        QCOMPARE(outcome.kind, Kind::computed);
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, dia);
        QFETCH(double, ox);
        QFETCH(double, oy);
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
    // results agree to the last bit with the established formula.
    void centre_follows_the_fixed_grouping_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::newRow("first selection, awkward decimals")
            << input("0.1", "0.7", "10.3", "-0.2", "0.9", "9.7", "0");
        QTest::newRow("second selection, awkward decimals")
            << input("0.3", "10.1", "9.7", "0.1", "-10.3", "0.1", "0");
        QTest::newRow("large offsets from origin")
            << input("1000.123", "2000.456", "1010.789", "2000.001", "1000.5", "2010.333", "0");
    }
    void centre_follows_the_fixed_grouping() {
        QFETCH(MeasurementInput, in);
        const double x1 = in.x1.toDouble(), y1 = in.y1.toDouble(), x2 = in.x2.toDouble(),
                     y2 = in.y2.toDouble(), x3 = in.x3.toDouble(), y3 = in.y3.toDouble();
        double xa, ya, xb, yb, xc, yc, xe, ye;
        if (y2 - y3 != 0) {
            xa = x1, ya = y1, xb = x2, yb = y2, xc = x2, yc = y2, xe = x3, ye = y3;
        } else {
            xa = x2, ya = y2, xb = x3, yb = y3, xc = x1, yc = y1, xe = x2, ye = y2;
        }
        auto sq = [](double v) { return std::pow(v, 2); };
        const double k1 = ((sq(xa) - sq(xb)) + sq(ya)) - sq(yb);
        const double k2 = ((sq(xc) - sq(xe)) + sq(yc)) - sq(ye);
        const double cx = (k1 - ((ya - yb) * k2) / (yc - ye)) /
                          (2 * ((xa - xb) - ((ya - yb) * (xc - xe)) / (yc - ye)));
        const double cy =
            ((((sq(xc) - sq(xe)) - (2 * (xc - xe)) * cx) + sq(yc)) - sq(ye)) / (2 * (yc - ye));
        const double dia = 2 * std::sqrt(sq(x1 - cx) + sq(y1 - cy));

        const auto outcome = compute_circle(in);
        QCOMPARE(outcome.kind, Kind::computed);
        QVERIFY(same_bits(outcome.result.cx, cx));
        QVERIFY(same_bits(outcome.result.cy, cy));
        QVERIFY(same_bits(outcome.result.dia, dia));
        QVERIFY(same_bits(outcome.result.ox, x3 - cx));
        QVERIFY(same_bits(outcome.result.oy, y3 - cy));
    }

    void reports_first_failed_check_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        const QString missing = QStringLiteral("x1y1 x2y2 x3y3 の値を入力してくださいです");
        const QString chars = QStringLiteral("文字エラーです");
        const QString line = QStringLiteral("直線エラーです");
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
        QTest::newRow("spaces are not missing but not numeric")
            << input(" ", "0", "1", "1", "2", "3", "6") << rejected
            << QStringLiteral("X１に数字を認識できません") << chars << MessageIcon::question;
        QTest::newRow("x3 checked before y1")
            << input("0", "a", "1", "1", "b", "3", "6") << rejected
            << QStringLiteral("X３に数字を認識できません") << chars << MessageIcon::question;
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
        QTest::newRow("same y texts give the same prompt")
            << input("0", "3", "1", "3", "2", "3", "6") << rejected
            << QStringLiteral("x1 x2 x3 が同じで  エラー") << line << MessageIcon::question;
        QTest::newRow("y equal as numbers but typed differently")
            << input("0", "3", "1", "3.0", "2", "3", "6") << rejected
            << QStringLiteral("y1 y2 y3 が同じで  エラー") << line << MessageIcon::question;
        QTest::newRow("same texts checked before numeric y equality")
            << input("5", "3", "5", "3.0", "5", "3", "6") << rejected
            << QStringLiteral("x1 x2 x3 が同じで  エラー") << line << MessageIcon::question;
    }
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

    void rejects_points_that_define_no_circle_data() {
        QTest::addColumn<MeasurementInput>("in");
        QTest::addColumn<QString>("title");
        const QString line = QStringLiteral("直線エラーです");
        const QString calc = QStringLiteral("計算エラーです");
        QTest::newRow("three distinct points on a slanted line")
            << input("0", "0", "1", "1", "2", "2", "6") << line;
        QTest::newRow("slanted line with inexact decimals")
            << input("0", "0", "0.1", "0.1", "0.3", "0.3", "6") << line;
        QTest::newRow("vertical line, x typed differently")
            << input("1", "0", "1.0", "5", "1", "9", "6") << line;
        QTest::newRow("P1 equals P2") << input("1", "2", "1", "2", "5", "7", "6") << line;
        QTest::newRow("P1 equals P3 typed differently")
            << input("1", "2", "4", "9", "1.0", "2.0", "6") << line;
        QTest::newRow("P2 equals P3 on the second chord selection")
            << input("0", "5", "3", "1", "3.0", "1", "6") << line;
        QTest::newRow("squares overflow")
            << input("1e200", "0", "-1e200", "0", "0", "1e200", "0") << calc;
    }
    void rejects_points_that_define_no_circle() {
        QFETCH(MeasurementInput, in);
        QFETCH(QString, title);
        const auto outcome = compute_circle(in);
        QCOMPARE(outcome.kind, Kind::rejected);
        QVERIFY(outcome.arithmetic_failure);
        QCOMPARE(outcome.message.title, title);
        QVERIFY(!outcome.message.prompt.isEmpty());
    }

    void rounds_halves_upwards_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("places");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.0005 to 3 rounds up") << 2.0005 << 3.0 << 2.001;
        QTest::newRow("1.2345 to 3 keeps binary error") << 1.2345 << 3.0 << 1.234;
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
        QCOMPARE(round_to_places(value, places), expected);
    }

    void fractional_places_follow_the_formula() {
        // 10^1.5 is not a power of ten, but the steps stay the same.
        const double q = (1.2345 + std::pow(0.1, 2.5) * 5) * std::pow(10.0, 1.5);
        QVERIFY(same_bits(round_to_places(1.2345, 1.5), std::floor(q) / std::pow(10.0, 1.5)));
    }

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
        const auto outcome = round_and_report(in, computed.result, shown);
        QVERIFY(!outcome.failure);
        QVERIFY(outcome.display);
        const ResultDisplay& d = *outcome.display;
        QCOMPARE((QStringList{d.centre_x, d.centre_y, d.diameter, d.offset_x, d.offset_y}), labels);
        if (!report.isEmpty())
            QCOMPARE(d.report, report);
        QCOMPARE(d.offsets_visible, shown);
        QVERIFY(!d.report.endsWith(u'\n'));
    }

    void decimal_places_outcomes_data() {
        QTest::addColumn<QString>("places");
        QTest::addColumn<bool>("displayed");
        QTest::addColumn<bool>("failed");
        QTest::newRow("letters end silently") << "abc" << false << false;
        QTest::newRow("empty ends silently") << "" << false << false;
        QTest::newRow("400 overflows") << "400" << false << true;
        QTest::newRow("-400 overflows") << "-400" << false << true;
        QTest::newRow("list entry 9") << "9" << true << false;
        QTest::newRow("typed fraction") << " 2.5 " << true << false;
    }
    void decimal_places_outcomes() {
        QFETCH(QString, places);
        QFETCH(bool, displayed);
        QFETCH(bool, failed);
        const auto in = input("0", "0", "10", "0", "0", "10", "0", inner, places);
        const auto outcome = round_and_report(in, compute_circle(in).result, true);
        QCOMPARE(outcome.display.has_value(), displayed);
        QCOMPARE(outcome.failure.has_value(), failed);
        if (failed)
            QCOMPARE(outcome.failure->title, QStringLiteral("計算エラーです"));
    }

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

QTEST_GUILESS_MAIN(CircleCalcTest)
#include "tst_circle_calc.moc"
