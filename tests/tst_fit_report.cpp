// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"
#include "core/fit_points.h"
#include "core/fit_report.h"
#include "core/numeric_text.h"

#include <QTest>

using namespace varnelo;

namespace {

const QString bore = QStringLiteral("内径計測");
const QString shaft = QStringLiteral("外径計測");

// A bore probed at four points: two 0.002 outside a circle of 10 about the
// origin, two 0.002 inside, alternating. By symmetry both references are
// centred on the origin; the least-squares radius is the mean, 10.
const std::vector<ProbedPoint> four_points{{10.002, 0}, {0, 9.998}, {-10.002, 0}, {0, -9.998}};

CircleFit fit_of(const std::vector<ProbedPoint>& points) {
    return std::get<CircleFit>(fit_circle(points));
}

using Warnings = std::vector<FitWarning>;
using Kind = FitWarning::Kind;

} // namespace

namespace varnelo {
// How QCOMPARE shows warnings that differ.
char* toString(const Warnings& warnings) {
    QStringList shown;
    for (const FitWarning& w : warnings) {
        switch (w.kind) {
        case Kind::roundness_not_measurable:
            shown << QStringLiteral("roundness_not_measurable");
            break;
        case Kind::short_arc:
            shown << QStringLiteral("short_arc %1°").arg(w.arc_degrees);
            break;
        case Kind::zone_centre_near_line:
            shown << QStringLiteral("zone_centre_near_line");
            break;
        }
    }
    return qstrdup(
        qPrintable(QLatin1Char('{') + shown.join(QStringLiteral(", ")) + QLatin1Char('}')));
}
} // namespace varnelo

class FitReportTest : public QObject {
    Q_OBJECT
  private slots:
    void report_lines() {
        const CircleFit fit = fit_of(four_points);
        const FitOptions options{bore, QStringLiteral("6"), QStringLiteral("3")};
        const FitFigures figures = std::get<FitFigures>(fit_figures(fit, four_points, options));
        QStringList lines = fit_report_lines(fit, figures, options);
        QCOMPARE(lines.size(), 11);
        // The worst point is whichever the last bits make it; it is marked once.
        QCOMPARE(lines.filter(QStringLiteral("\t最大偏差")).size(), 1);
        QVERIFY(lines[7 + fit.worst_point].endsWith(QStringLiteral("\t最大偏差")));
        lines[7 + fit.worst_point].chop(QStringLiteral("\t最大偏差").size());
        const QStringList expected{
            QStringLiteral("内径計測ﾃﾞｰﾀー  多点測定"),
            QStringLiteral("測定点数:4"),
            QStringLiteral("接触子直径:6"),
            QStringLiteral("中心計算結果(最小二乗円)\tx:0\ty:0\t直径:26"),
            QStringLiteral("真円度(最小二乗円):0.004\t接触子中心の軌跡について"),
            QStringLiteral("真円度(最小領域円):0.004\t接触子中心の軌跡について"),
            QStringLiteral("最小領域円の中心\tx:0\ty:0"),
            QStringLiteral("点1\tx:10.002\ty:0\t偏差:0.002"),
            QStringLiteral("点2\tx:0\ty:9.998\t偏差:-0.002"),
            QStringLiteral("点3\tx:-10.002\ty:0\t偏差:0.002"),
            QStringLiteral("点4\tx:0\ty:-9.998\t偏差:-0.002"),
        };
        QCOMPARE(lines, expected);
        QCOMPARE(fit_report_text(expected.mid(0, 2)),
                 QStringLiteral("内径計測ﾃﾞｰﾀー  多点測定\r\n測定点数:4"));
    }

    void tip_correction_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("diameter");
        QTest::newRow("bore adds the tip") << bore << QStringLiteral("6") << QStringLiteral("26");
        QTest::newRow("shaft subtracts it") << shaft << QStringLiteral("6") << QStringLiteral("14");
        QTest::newRow("full-width tip")
            << shaft << QStringLiteral("０．５") << QStringLiteral("19.5");
        // Points already compensated for the tip.
        QTest::newRow("no tip") << shaft << QStringLiteral("0") << QStringLiteral("20");
    }
    void tip_correction() {
        QFETCH(QString, mode);
        QFETCH(QString, tip);
        QFETCH(QString, diameter);
        const CircleFit fit = fit_of(four_points);
        const auto figures = fit_figures(fit, four_points, {mode, tip, QStringLiteral("3")});
        QCOMPARE(std::get<FitFigures>(figures).diameter, diameter);
        QCOMPARE(std::get<FitFigures>(figures).traced_diameter, QStringLiteral("20"));
    }

    void refusals_data() {
        QTest::addColumn<FitOptions>("options");
        QTest::addColumn<QString>("prompt_start");
        QTest::newRow("unknown mode")
            << FitOptions{QStringLiteral("内径計測 "), QStringLiteral("6"), QStringLiteral("3")}
            << QStringLiteral("計測モードは");
        QTest::newRow("tip not a number")
            << FitOptions{bore, QStringLiteral("abc"), QStringLiteral("3")}
            << QStringLiteral("接触子直径に数字を認識できません");
        QTest::newRow("places not a number") << FitOptions{bore, QStringLiteral("6"), QString()}
                                             << QStringLiteral("小数桁数に数字を認識できません");
        // Only the whole numbers 0 to 9 the window's list offers: 1.5 gave
        // every digit, -1 tens, -2 a diameter of 0.
        for (const char* places : {"400", "1.5", "-1", "-2", "10", "0.5"}) {
            QTest::addRow("places %s", places)
                << FitOptions{bore, QStringLiteral("6"), QString::fromLatin1(places)}
                << QStringLiteral("小数桁数「%1」は使えません").arg(QString::fromLatin1(places));
        }
        QTest::newRow("places named as the command line's option")
            << FitOptions{bore, QStringLiteral("6"), QStringLiteral("1.5"),
                          QStringLiteral("--tip の値"), QStringLiteral("--places の値")}
            << QStringLiteral("--places の値「1.5」は使えません");
        QTest::newRow("a negative tip")
            << FitOptions{bore, QStringLiteral("-6"), QStringLiteral("3")}
            << QStringLiteral("接触子直径「-6」は使えません");
        QTest::newRow("a negative tip named as the command line's option")
            << FitOptions{bore, QStringLiteral("-0.5"), QStringLiteral("3"),
                          QStringLiteral("--tip の値"), QStringLiteral("--places の値")}
            << QStringLiteral("--tip の値「-0.5」は使えません");
        // The traced circle is 20 across.
        QTest::newRow("a shaft smaller than the tip")
            << FitOptions{shaft, QStringLiteral("30"), QStringLiteral("3")}
            << QStringLiteral("接触子直径で補正した直径が 0 以下になります: -10\n");
        QTest::newRow("a shaft as large as the tip")
            << FitOptions{shaft, QStringLiteral("20"), QStringLiteral("3")}
            << QStringLiteral("接触子直径で補正した直径が 0 以下になります: 0\n");
    }
    void refusals() {
        QFETCH(FitOptions, options);
        QFETCH(QString, prompt_start);
        const auto figures = fit_figures(fit_of(four_points), four_points, options);
        QVERIFY(std::holds_alternative<Message>(figures));
        QVERIFY2(std::get<Message>(figures).prompt.startsWith(prompt_start),
                 qPrintable(std::get<Message>(figures).prompt));
    }

    // At 5 places and more, small figures in fixed notation, not 7.29E-05.
    void small_figures_in_fixed_notation() {
        // 0.0000365 outside and inside a circle of 10, alternating.
        const std::vector<ProbedPoint> points{
            {10.0000365, 0}, {0, 9.9999635}, {-10.0000365, 0}, {0, -9.9999635}};
        const CircleFit fit = fit_of(points);
        const FitOptions options{bore, QStringLiteral("0"), QStringLiteral("7")};
        const FitFigures figures = std::get<FitFigures>(fit_figures(fit, points, options));
        QCOMPARE(figures.roundness_least_squares, QStringLiteral("0.000073"));
        QCOMPARE(figures.roundness_minimum_zone, QStringLiteral("0.000073"));
        QCOMPARE(figures.deviations[0], QStringLiteral("0.0000365"));
        QCOMPARE(figures.deviations[1], QStringLiteral("-0.0000365"));
        const QString report = fit_report_text(fit_report_lines(fit, figures, options));
        QVERIFY2(!report.contains(u'E'), qPrintable(report));
        QCOMPARE(fixed_number_text(7.29e-05, 7), QStringLiteral("0.0000729"));
        QCOMPARE(fixed_number_text(-3.65e-05, 9), QStringLiteral("-0.0000365"));
        QCOMPARE(fixed_number_text(0.5, 7), QStringLiteral("0.5"));
        QCOMPARE(fixed_number_text(-1e-10, 9), QStringLiteral("0"));
        // Points as read, unrounded: every digit, no exponent (6.3E-05 in
        // --fit's listing and in a pasted cell).
        QCOMPARE(plain_number_text(6.3e-05), QStringLiteral("0.000063"));
        QCOMPARE(plain_number_text(-1.23456789012345e-7),
                 QStringLiteral("-0.000000123456789012345"));
        QCOMPARE(plain_number_text(10.009269), QStringLiteral("10.009269"));
        QCOMPARE(plain_number_text(1e20), number_text(1e20));
        const std::vector<ProbedPoint> small_y{{10, 6.3e-05}, {0, 10}, {-10, 0}, {0, -10}};
        const FitFigures listed =
            std::get<FitFigures>(fit_figures(fit_of(small_y), small_y, options));
        QCOMPARE(listed.point_y[0], QStringLiteral("0.000063"));
    }

    // Three points lie on their circle whatever the form: no roundness, no
    // worst point (it was 0 / 0 and point 2 marked).
    void three_points_measure_no_roundness() {
        const std::vector<ProbedPoint> points{{10.012, 0.004}, {-0.017, -9.988}, {-9.991, 0.021}};
        const CircleFit fit = fit_of(points);
        QVERIFY(!fit.roundness_measurable);
        QCOMPARE(fit.worst_point, -1);
        const FitOptions options{bore, QStringLiteral("6"), QStringLiteral("3")};
        const FitFigures figures = std::get<FitFigures>(fit_figures(fit, points, options));
        QCOMPARE(figures.roundness_least_squares, QStringLiteral("測定不可（3点）"));
        QCOMPARE(figures.roundness_minimum_zone, QStringLiteral("測定不可（3点）"));
        const QStringList lines = fit_report_lines(fit, figures, options);
        QVERIFY(lines.filter(QStringLiteral("最大偏差")).isEmpty());
        QCOMPARE(lines.filter(QStringLiteral("注意: 3点を通る円")).size(), 1);
        QVERIFY(lines.contains(
            QStringLiteral("真円度(最小二乗円):測定不可（3点）\t接触子中心の軌跡について")));
        // Four points measure it.
        QVERIFY(fit_of(four_points).roundness_measurable);
    }

    // The window's worked example: the same centre and diameter texts.
    void three_points_read_as_the_window_shows_them() {
        const MeasurementInput in{QStringLiteral("10.012"), QStringLiteral("0.004"),
                                  QStringLiteral("-0.017"), QStringLiteral("-9.988"),
                                  QStringLiteral("-9.991"), QStringLiteral("0.021"),
                                  QStringLiteral("6"),      bore,
                                  QStringLiteral("3")};
        const auto shown = round_and_report(in, compute_circle(in).result, false).display;
        QVERIFY(shown);
        const std::vector<ProbedPoint> points{{10.012, 0.004}, {-0.017, -9.988}, {-9.991, 0.021}};
        const FitFigures figures = std::get<FitFigures>(
            fit_figures(fit_of(points), points, {bore, QStringLiteral("6"), QStringLiteral("3")}));
        QCOMPARE(figures.centre_x, shown->centre_x);
        QCOMPARE(figures.centre_y, shown->centre_y);
        QCOMPARE(figures.diameter, shown->diameter);
        QCOMPARE(figures.diameter, QStringLiteral("26.003"));
        QCOMPARE(figures.roundness_minimum_zone, roundness_not_measurable_text());
    }

    void short_arc_warning_data() {
        QTest::addColumn<std::vector<ProbedPoint>>("points");
        QTest::addColumn<QString>("warning");
        // 0°, 30°, 60° on a circle of 10: 60° covered.
        QTest::newRow("60 degrees")
            << std::vector<ProbedPoint>{{10, 0}, {8.660254, 5}, {5, 8.660254}, {9.659258, 2.588190}}
            << QStringLiteral(
                   "注意: 測定点は円周の 60° しか覆っていません。直径の精度は低くなります。");
        QTest::newRow("full circle") << four_points << QString();
    }
    void short_arc_warning() {
        QFETCH(std::vector<ProbedPoint>, points);
        QFETCH(QString, warning);
        const CircleFit fit = fit_of(points);
        const FitOptions options{bore, QStringLiteral("6"), QStringLiteral("3")};
        const QStringList lines =
            fit_report_lines(fit, std::get<FitFigures>(fit_figures(fit, points, options)), options);
        const QStringList warnings = lines.filter(QStringLiteral("注意: 測定点は円周"));
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    }

    // What the operator is warned of, as data, and the report's lines that
    // word it, after the minimum-zone centre.
    void warnings_data() {
        QTest::addColumn<std::vector<ProbedPoint>>("points");
        QTest::addColumn<Warnings>("warnings");
        QTest::addColumn<QStringList>("lines");
        const QString three_points =
            QStringLiteral("注意: 3点を通る円はどの点からも離れないため、真円度は求められません。"
                           "真円度には4点以上を測ってください。");
        const QString twenty_degrees = QStringLiteral(
            "注意: 測定点は円周の 20° しか覆っていません。直径の精度は低くなります。");
        // 0°, 5°, 10° and 20° on a circle of 10 about the origin: 340° not
        // reached, 20° covered.
        QTest::newRow("a 20 degree arc")
            << std::vector<ProbedPoint>{{10, 0},
                                        {9.961946981, 0.871557427},
                                        {9.848077530, 1.736481777},
                                        {9.396926208, 3.420201433}}
            << Warnings{{Kind::short_arc, 20}} << QStringList{twenty_degrees};
        // 0°, 30°, 60° and 89.6°: less than 90°, which whole degrees would
        // round up to.
        QTest::newRow("89.6 degrees are short of 90")
            << std::vector<ProbedPoint>{{10, 0},
                                        {8.660254038, 5},
                                        {5, 8.660254038},
                                        {0.069812603, 9.999756307}}
            << Warnings{{Kind::short_arc, 89}}
            << QStringList{QStringLiteral(
                   "注意: 測定点は円周の 89° しか覆っていません。直径の精度は低くなります。")};
        // Half the circle: no short arc.
        QTest::newRow("three points")
            << std::vector<ProbedPoint>{{10, 0}, {0, 10}, {-10, 0}}
            << Warnings{{Kind::roundness_not_measurable}} << QStringList{three_points};
        QTest::newRow("three points on a 20 degree arc, in the report's order")
            << std::vector<ProbedPoint>{{10, 0},
                                        {9.848077530, 1.736481777},
                                        {9.396926208, 3.420201433}}
            << Warnings{{Kind::roundness_not_measurable}, {Kind::short_arc, 20}}
            << QStringList{three_points, twenty_degrees};
        // Seven points along a line, every other one 0.001 off it: a
        // straight band 0.001 wide, which no circle betters (its curve
        // cannot zigzag). The least-squares circle bends by no more than the
        // band over the 6 between the ends, else the line would fit better,
        // so its radius is at least 6² / (8 × 0.001) = 4500 and it covers
        // at most 6 / 4500 rad, 0.08°: 0 whole degrees.
        QTest::newRow("points along a line")
            << std::vector<ProbedPoint>{{0, 0}, {1, 0.001}, {2, 0}, {3, 0.001},
                                        {4, 0}, {5, 0.001}, {6, 0}}
            << Warnings{{Kind::short_arc, 0}, {Kind::zone_centre_near_line}}
            << QStringList{QStringLiteral("注意: 測定点は円周の 0° しか覆っていません。"
                                          "直径の精度は低くなります。"),
                           QStringLiteral("注意: 測定点がほぼ直線上に並ぶため、最小領域円の"
                                          "中心は最小二乗円の中心から半径以内で求めました。")};
        QTest::newRow("four points round the circle") << four_points << Warnings{} << QStringList{};
    }
    void warnings() {
        QFETCH(std::vector<ProbedPoint>, points);
        QFETCH(Warnings, warnings);
        QFETCH(QStringList, lines);
        const FitOutcome outcome =
            fit_points(points, {bore, QStringLiteral("6"), QStringLiteral("3")});
        QVERIFY(!outcome.refusal);
        QCOMPARE(outcome.warnings, warnings);
        QCOMPARE(fit_warning_texts(outcome.warnings), lines);
        // After the seven lines of figures, and the points straight after.
        QCOMPARE(outcome.report_lines.mid(7, lines.size()), lines);
        QVERIFY2(outcome.report_lines.value(7 + lines.size()).startsWith(QStringLiteral("点1\t")),
                 qPrintable(outcome.report_lines.join(u'\n')));
    }
};

QTEST_APPLESS_MAIN(FitReportTest)
#include "tst_fit_report.moc"
