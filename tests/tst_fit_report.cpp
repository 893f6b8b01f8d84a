// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"
#include "core/fit/fit_points.h"
#include "core/fit/fit_report.h"
#include "core/numeric_text.h"

#include <QTest>

#include <cmath>
#include <numbers>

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

// The lines of figures before the warnings: seven of the least-squares
// circle and the minimum zone, two of the mating circles, two roundness
// figures about them, two of the uncertainty.
constexpr qsizetype figure_lines = 13;

// How far one micrometre at the worst point moves the fitted diameter, in
// millimetres, found by moving each point a little towards and away from
// the centre and fitting again.
double shift_by_refitting(const std::vector<ProbedPoint>& points) {
    const FittedCircle c = fit_of(points).least_squares;
    double extent = 0;
    for (const ProbedPoint& p : points)
        extent = std::max(extent, std::hypot(p.x - points[0].x, p.y - points[0].y));
    const double h = 1e-7 * extent;
    double largest = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = std::hypot(points[i].x - c.cx, points[i].y - c.cy);
        const double ux = (points[i].x - c.cx) / d, uy = (points[i].y - c.cy) / d;
        std::vector<ProbedPoint> out = points, in = points;
        out[i] = {points[i].x + h * ux, points[i].y + h * uy};
        in[i] = {points[i].x - h * ux, points[i].y - h * uy};
        const double slope =
            (fit_of(out).least_squares.r - fit_of(in).least_squares.r) * 2 / (2 * h);
        largest = std::max(largest, std::fabs(slope));
    }
    return largest * 0.001;
}

// Points round (cx, cy) at the given angles (degrees) and radii.
std::vector<ProbedPoint> placed(double cx, double cy, const std::vector<double>& angles,
                                const std::vector<double>& radii) {
    std::vector<ProbedPoint> points;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const double a = angles[i] * std::numbers::pi / 180;
        points.push_back({cx + radii[i] * std::cos(a), cy + radii[i] * std::sin(a)});
    }
    return points;
}

// Six points about (5, −3), 10 out at 0°, 120°, 240° and 9 out between: the
// largest pin touches the three at 9, the smallest ring the three at 10,
// both about (5, −3); the least-squares circle is of radius 9.5 there, every
// residual ±0.5, so u(x) = 0.5 √(2/3) = 0.408, u(D) = 2 × 0.5 / √3 = 0.577.
const std::vector<ProbedPoint> hexagon =
    placed(5, -3, {0, 60, 120, 180, 240, 300}, {10, 9, 10, 9, 10, 9});

// Five points on a quarter of a circle of 10 about the origin: no pin stays
// in them, and the smallest circle round them, across the ends, is not a
// ring that passes over the part.
const std::vector<ProbedPoint> quarter =
    placed(0, 0, {0, 22.5, 45, 67.5, 90}, {10, 10, 10, 10, 10});

QString short_arc_text(int degrees, const QString& shift) {
    return QStringLiteral("注意: 測定点は円周の %1° しか覆っていません。直径の精度は低くなります"
                          "（1点が半径方向に 1 µm ずれると、直径は最大 %2 µm 変わります）。")
        .arg(degrees)
        .arg(shift);
}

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
        QCOMPARE(lines.size(), figure_lines + 4);
        // The worst point is whichever the last bits make it; it is marked once.
        QCOMPARE(lines.filter(QStringLiteral("\t最大偏差")).size(), 1);
        QVERIFY(lines[figure_lines + fit.worst_point].endsWith(QStringLiteral("\t最大偏差")));
        lines[figure_lines + fit.worst_point].chop(QStringLiteral("\t最大偏差").size());
        const QStringList expected{
            QStringLiteral("内径計測ﾃﾞｰﾀー  多点測定"),
            QStringLiteral("測定点数:4"),
            QStringLiteral("接触子直径:6"),
            QStringLiteral("中心計算結果(最小二乗円)\tx:0\ty:0\t直径:26"),
            QStringLiteral("真円度(最小二乗円):0.004\t接触子中心の軌跡について"),
            QStringLiteral("真円度(最小領域円):0.004\t接触子中心の軌跡について"),
            QStringLiteral("最小領域円の中心\tx:0\ty:0"),
            // The largest pin touches (0, ±9.998) and one of (±10.002, 0):
            // at (t, 0) with 9.998² + t² = (10.002 − t)², t = 0.08 / 20.004,
            // radius 9.9980008, on either side alike.
            QStringLiteral("最大内接円\t中心は一意に定まりません\t直径:25.996"),
            // Across (±10.002, 0), holding (0, ±9.998).
            QStringLiteral("最小外接円\tx:0\ty:0\t直径:26.004"),
            QStringLiteral("真円度(最大内接円):求められません"),
            QStringLiteral("真円度(最小外接円):0.004\t接触子中心の軌跡について"),
            // Residuals ±0.002, n = 4: σ² = 4 × 0.002² / 1, σ = 0.004;
            // u(x) = σ √(2/4) = 0.0028284, u(D) = 2σ / √4 = 0.004.
            QStringLiteral("標準不確かさ(最小二乗円)\tk=1\tx:0.0028\ty:0.0028\t直径:0.004"),
            QStringLiteral("拡張不確かさ(最小二乗円)\tk=2\tx:0.0057\ty:0.0057\t直径:0.008"),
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
        const std::vector<ProbedPoint> sixty{
            {10, 0}, {8.660254, 5}, {5, 8.660254}, {9.659258, 2.588190}};
        QTest::newRow("60 degrees")
            << sixty << short_arc_text(60, two_digit_text(shift_by_refitting(sixty) * 1000));
        // 0°, 30° and 60° alone: three points at −θ, 0, θ about 30°, and
        // the worst of them moves D by max(1, 2cosθ) / (1 − cosθ) = 12.93
        // times what it moved (θ = 30°).
        QTest::newRow("three points over 60 degrees")
            << std::vector<ProbedPoint>{{10, 0}, {8.660254037844386, 5}, {5, 8.660254037844386}}
            << short_arc_text(60, QStringLiteral("13"));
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

    // The mating circles, the roundness about them and the uncertainty,
    // after the minimum zone's lines; with limits, the verdicts below them.
    void references_data() {
        QTest::addColumn<std::vector<ProbedPoint>>("points");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("nominal"); // empty: no tolerance
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QStringList>("lines");
        const QString about_inscribed =
            QStringLiteral("真円度(最大内接円):1\t接触子中心の軌跡について");
        const QString about_circumscribed =
            QStringLiteral("真円度(最小外接円):1\t接触子中心の軌跡について");
        const QStringList hexagon_uncertainty{
            QStringLiteral("標準不確かさ(最小二乗円)\tk=1\tx:0.41\ty:0.41\t直径:0.58"),
            QStringLiteral("拡張不確かさ(最小二乗円)\tk=2\tx:0.82\ty:0.82\t直径:1.2")};
        QTest::newRow("a bore: the pin's and the ring's diameters plus the tip")
            << hexagon << bore << QStringLiteral("2") << QString() << QString()
            << QStringList{QStringLiteral("最大内接円\tx:5\ty:-3\t直径:20"),
                           QStringLiteral("最小外接円\tx:5\ty:-3\t直径:22"), about_inscribed,
                           about_circumscribed} +
                   hexagon_uncertainty;
        QTest::newRow("a shaft: less the tip")
            << hexagon << shaft << QStringLiteral("2") << QString() << QString()
            << QStringList{QStringLiteral("最大内接円\tx:5\ty:-3\t直径:16"),
                           QStringLiteral("最小外接円\tx:5\ty:-3\t直径:18"), about_inscribed,
                           about_circumscribed} +
                   hexagon_uncertainty;
        const QString half_or_less =
            QStringLiteral("\t求められません（測定点が円周の半分以下しか覆っていません）");
        const QStringList quarter_lines{
            QStringLiteral("最大内接円") + half_or_less,
            QStringLiteral("最小外接円") + half_or_less,
            QStringLiteral("真円度(最大内接円):求められません"),
            QStringLiteral("真円度(最小外接円):求められません"),
            // On the circle to the last bits: no scatter.
            QStringLiteral("標準不確かさ(最小二乗円)\tk=1\tx:0\ty:0\t直径:0"),
            QStringLiteral("拡張不確かさ(最小二乗円)\tk=2\tx:0\ty:0\t直径:0")};
        QTest::newRow("a quarter circle holds no pin")
            << quarter << bore << QStringLiteral("0") << QString() << QString() << quarter_lines;
        QTest::newRow("three points a third of a turn apart")
            << placed(0, 0, {0, 120, 240}, {10, 10, 10}) << bore << QStringLiteral("0") << QString()
            << QString()
            << QStringList{
                   QStringLiteral("最大内接円\tx:0\ty:0\t直径:20"),
                   QStringLiteral("最小外接円\tx:0\ty:0\t直径:20"),
                   QStringLiteral("真円度(最大内接円):測定不可（3点）\t接触子中心の軌跡について"),
                   QStringLiteral("真円度(最小外接円):測定不可（3点）\t接触子中心の軌跡について"),
                   QStringLiteral("標準不確かさ(最小二乗円)\tk=1\t測定不可（3点）"),
                   QStringLiteral("拡張不確かさ(最小二乗円)\tk=2\t測定不可（3点）")};

        // Verdicts. ISO 286-2: H7 over 18 up to 30 mm is +21/0 µm; g6 over
        // 10 up to 18 mm is −6/−17 µm.
        const QStringList hexagon_bore = {QStringLiteral("最大内接円\tx:5\ty:-3\t直径:20"),
                                          QStringLiteral("最小外接円\tx:5\ty:-3\t直径:22"),
                                          about_inscribed, about_circumscribed};
        QTest::newRow("H7: the least-squares size over, the pin on the lower limit")
            << hexagon << bore << QStringLiteral("2") << QStringLiteral("20")
            << QStringLiteral("H7")
            << hexagon_bore + hexagon_uncertainty +
                   QStringList{
                       QStringLiteral("公差\t呼び寸法:20\tH7\t下限:20\t上限:20.021"),
                       QStringLiteral("判定(最小二乗円の直径):上限超え\t直径:21\t偏差:+1\t"
                                      "上限超過:0.979"),
                       QStringLiteral("判定(最大内接円の直径):合格\t直径:20\t偏差:0\t下限まで:0")};
        QTest::newRow("both on a limit of ±0.5")
            << hexagon << bore << QStringLiteral("2") << QStringLiteral("20.5")
            << QStringLiteral("±0.5")
            << hexagon_bore + hexagon_uncertainty +
                   QStringList{QStringLiteral("公差\t呼び寸法:20.5\t+0.5/-0.5\t下限:20\t上限:21"),
                               QStringLiteral("判定(最小二乗円の直径):合格\t直径:21\t偏差:+0.5\t"
                                              "上限まで:0"),
                               QStringLiteral("判定(最大内接円の直径):合格\t直径:20\t偏差:-0.5\t"
                                              "下限まで:0")};
        QTest::newRow("g6 shaft: the ring's size judged, both out")
            << hexagon << shaft << QStringLiteral("2") << QStringLiteral("18")
            << QStringLiteral("g6")
            << QStringList{QStringLiteral("最大内接円\tx:5\ty:-3\t直径:16"),
                           QStringLiteral("最小外接円\tx:5\ty:-3\t直径:18"), about_inscribed,
                           about_circumscribed} +
                   hexagon_uncertainty +
                   QStringList{QStringLiteral("公差\t呼び寸法:18\tg6\t下限:17.983\t上限:17.994"),
                               QStringLiteral("判定(最小二乗円の直径):下限割れ\t直径:17\t偏差:-1\t"
                                              "下限不足:0.983"),
                               QStringLiteral("判定(最小外接円の直径):上限超え\t直径:18\t偏差:0\t"
                                              "上限超過:0.006")};
        // 20.0214 is shown as 20.021, on the upper limit: within.
        QTest::newRow("judged as shown, rounded")
            << placed(0, 0, {0, 90, 180, 270}, {10.0107, 10.0107, 10.0107, 10.0107}) << bore
            << QStringLiteral("0") << QStringLiteral("20") << QStringLiteral("+0.021/0")
            << QStringList{QStringLiteral("最大内接円\tx:0\ty:0\t直径:20.021"),
                           QStringLiteral("最小外接円\tx:0\ty:0\t直径:20.021"),
                           QStringLiteral("真円度(最大内接円):0\t接触子中心の軌跡について"),
                           QStringLiteral("真円度(最小外接円):0\t接触子中心の軌跡について"),
                           QStringLiteral("標準不確かさ(最小二乗円)\tk=1\tx:0\ty:0\t直径:0"),
                           QStringLiteral("拡張不確かさ(最小二乗円)\tk=2\tx:0\ty:0\t直径:0"),
                           QStringLiteral("公差\t呼び寸法:20\t+0.021/0\t下限:20\t上限:20.021"),
                           QStringLiteral("判定(最小二乗円の直径):合格\t直径:20.021\t偏差:+0.021\t"
                                          "上限まで:0"),
                           QStringLiteral("判定(最大内接円の直径):合格\t直径:20.021\t偏差:+0.021\t"
                                          "上限まで:0")};
        QTest::newRow("a bore on a quarter circle: no pin to judge")
            << quarter << bore << QStringLiteral("0") << QStringLiteral("20")
            << QStringLiteral("H7")
            << quarter_lines +
                   QStringList{
                       QStringLiteral("公差\t呼び寸法:20\tH7\t下限:20\t上限:20.021"),
                       QStringLiteral("判定(最小二乗円の直径):合格\t直径:20\t偏差:0\t下限まで:0"),
                       QStringLiteral("判定(最大内接円の直径):判定できません"
                                      "（最大内接円が求められません）")};
    }
    void references() {
        QFETCH(std::vector<ProbedPoint>, points);
        QFETCH(QString, mode);
        QFETCH(QString, tip);
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QStringList, lines);
        FitOptions options{mode, tip, QStringLiteral("3")};
        if (!nominal.isEmpty())
            options.tolerance = std::get<ToleranceLimits>(read_tolerance(nominal, tolerance));
        const FitOutcome outcome = fit_points(points, options);
        QVERIFY(!outcome.refusal);
        QCOMPARE(outcome.report_lines.mid(7, lines.size()), lines);
        const QStringList after = outcome.report_lines.mid(7 + lines.size());
        QVERIFY2(after.isEmpty() || after.first().startsWith(QStringLiteral("注意")) ||
                     after.first().startsWith(QStringLiteral("点1")),
                 qPrintable(after.join(u'\n')));
    }

    // Points on half the circle or less give neither mating circle, nor a
    // verdict on one, whatever the search would find among them.
    void no_mating_circles_on_half_a_circle_or_less_data() {
        QTest::addColumn<std::vector<ProbedPoint>>("points");
        QTest::addColumn<QString>("mode");
        // 60° of a bore, 10 ± 0.01 by turns every 5°: three neighbouring
        // points hold a tiny empty circle between them, which is no pin.
        std::vector<double> angles, radii;
        for (int i = 0; i <= 12; ++i)
            angles.push_back(5 * i), radii.push_back(i % 2 == 0 ? 10.01 : 9.99);
        QTest::newRow("a noisy 60° arc of a bore") << placed(0, 0, angles, radii) << bore;
        QTest::newRow("a noisy 60° arc of a shaft") << placed(0, 0, angles, radii) << shaft;
        QTest::newRow("a quarter of a shaft") << quarter << shaft;
        // 0°, 90°, 180°: exactly half.
        QTest::newRow("three points over half a bore")
            << placed(3, 4, {0, 90, 180}, {10, 10, 10}) << bore;
    }
    void no_mating_circles_on_half_a_circle_or_less() {
        QFETCH(std::vector<ProbedPoint>, points);
        QFETCH(QString, mode);
        FitOptions options{mode, QStringLiteral("0"), QStringLiteral("3")};
        options.tolerance = std::get<ToleranceLimits>(read_tolerance(u"20", u"±1"));
        const FitOutcome outcome = fit_points(points, options);
        QVERIFY(!outcome.refusal);
        const QString reason =
            QStringLiteral("\t求められません（測定点が円周の半分以下しか覆っていません）");
        const QStringList& lines = outcome.report_lines;
        QVERIFY2(lines.contains(QStringLiteral("最大内接円") + reason) &&
                     lines.contains(QStringLiteral("最小外接円") + reason),
                 qPrintable(lines.join(u'\n')));
        const QString mating =
            mode == bore ? QStringLiteral("最大内接円") : QStringLiteral("最小外接円");
        QVERIFY2(
            lines.contains(
                QStringLiteral("判定(%1の直径):判定できません（%1が求められません）").arg(mating)),
            qPrintable(lines.join(u'\n')));
        QVERIFY(!outcome.figures.references.mating_verdict);
        QVERIFY(outcome.figures.references.verdict);
    }

    // Two significant digits, no exponent, nothing finer than a nanometre.
    void two_digit_texts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a few micrometres") << 0.0028284 << QStringLiteral("0.0028");
        QTest::newRow("rounded up to the next digit") << 0.0005657 << QStringLiteral("0.00057");
        QTest::newRow("a round figure") << 0.004 << QStringLiteral("0.004");
        QTest::newRow("a sensitivity of 12.93") << 12.928 << QStringLiteral("13");
        QTest::newRow("above a hundred, whole") << 129.65 << QStringLiteral("130");
        QTest::newRow("millions") << 26249986.0 << QStringLiteral("26000000");
        QTest::newRow("two thirds") << 2.0 / 3 << QStringLiteral("0.67");
        QTest::newRow("a nanometre") << 1.04e-9 << QStringLiteral("0.000000001");
        QTest::newRow("below half a nanometre") << 4e-10 << QStringLiteral("0");
        QTest::newRow("none") << 0.0 << QStringLiteral("0");
    }
    void two_digit_texts() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(two_digit_text(value), text);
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
        // The diameter's sensitivity as the warning words it, found by
        // fitting again.
        const auto short_arc = [](int degrees, const std::vector<ProbedPoint>& points) {
            return short_arc_text(degrees, two_digit_text(shift_by_refitting(points) * 1000));
        };
        // 0°, 5°, 10° and 20° on a circle of 10 about the origin: 340° not
        // reached, 20° covered.
        const std::vector<ProbedPoint> twenty{{10, 0},
                                              {9.961946981, 0.871557427},
                                              {9.848077530, 1.736481777},
                                              {9.396926208, 3.420201433}};
        QTest::newRow("a 20 degree arc")
            << twenty << Warnings{{Kind::short_arc, 20}} << QStringList{short_arc(20, twenty)};
        // 0°, 30°, 60° and 89.6°: less than 90°, which whole degrees would
        // round up to.
        const std::vector<ProbedPoint> almost_ninety{
            {10, 0}, {8.660254038, 5}, {5, 8.660254038}, {0.069812603, 9.999756307}};
        QTest::newRow("89.6 degrees are short of 90")
            << almost_ninety << Warnings{{Kind::short_arc, 89}}
            << QStringList{short_arc(89, almost_ninety)};
        // Half the circle: no short arc.
        QTest::newRow("three points")
            << std::vector<ProbedPoint>{{10, 0}, {0, 10}, {-10, 0}}
            << Warnings{{Kind::roundness_not_measurable}} << QStringList{three_points};
        // Three points at −θ, 0, θ about 10°, θ = 10°: the worst moves D by
        // max(1, 2cosθ) / (1 − cosθ) = 129.6 times what it moved.
        QTest::newRow("three points on a 20 degree arc, in the report's order")
            << std::vector<ProbedPoint>{{10, 0},
                                        {9.848077530, 1.736481777},
                                        {9.396926208, 3.420201433}}
            << Warnings{{Kind::roundness_not_measurable}, {Kind::short_arc, 20}}
            << QStringList{three_points, short_arc_text(20, QStringLiteral("130"))};
        // Seven points along a line, every other one 0.001 off it: a
        // straight band 0.001 wide, which no circle betters (its curve
        // cannot zigzag). The least-squares circle bends by no more than the
        // band over the 6 between the ends, else the line would fit better,
        // so its radius is at least 6² / (8 × 0.001) = 4500 and it covers
        // at most 6 / 4500 rad, 0.08°: 0 whole degrees.
        const std::vector<ProbedPoint> along_a_line{{0, 0}, {1, 0.001}, {2, 0}, {3, 0.001},
                                                    {4, 0}, {5, 0.001}, {6, 0}};
        QTest::newRow("points along a line")
            << along_a_line << Warnings{{Kind::short_arc, 0}, {Kind::zone_centre_near_line}}
            << QStringList{short_arc(0, along_a_line),
                           QStringLiteral("注意: 測定点がほぼ直線上に並ぶため、最小領域円の"
                                          "2円より狭い直線の帯に収まる可能性があります（中心が"
                                          "遠いほど円は直線に近づきます）。")};
        QTest::newRow("four points round the circle") << four_points << Warnings{} << QStringList{};
    }
    void warnings() {
        QFETCH(std::vector<ProbedPoint>, points);
        QFETCH(Warnings, warnings);
        QFETCH(QStringList, lines);
        const FitOutcome outcome =
            fit_points(points, {bore, QStringLiteral("6"), QStringLiteral("3")});
        QVERIFY(!outcome.refusal);
        // The short arc's sensitivity as found by fitting again (the
        // linearised fit's, which the residuals' own curvature leaves a
        // little apart from it); the rest as the row has it.
        Warnings found = outcome.warnings;
        for (FitWarning& w : found) {
            if (w.kind != Kind::short_arc)
                continue;
            const double expected = shift_by_refitting(points);
            QVERIFY2(std::fabs(w.diameter_shift - expected) <= 1e-3 * expected,
                     qPrintable(QStringLiteral("%1 against %2")
                                    .arg(w.diameter_shift, 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17)));
            w.diameter_shift = 0;
        }
        QCOMPARE(found, warnings);
        QCOMPARE(fit_warning_texts(outcome.warnings), lines);
        // After the lines of figures, and the points straight after.
        QCOMPARE(outcome.report_lines.mid(figure_lines, lines.size()), lines);
        QVERIFY2(outcome.report_lines.value(figure_lines + lines.size())
                     .startsWith(QStringLiteral("点1\t")),
                 qPrintable(outcome.report_lines.join(u'\n')));
    }
};

QTEST_APPLESS_MAIN(FitReportTest)
#include "tst_fit_report.moc"
