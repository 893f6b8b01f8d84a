// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/numeric_text.h"
#include "core/places_rounder.h"
#include "core/tolerance/exact_length.h"
#include "core/tolerance/tolerance_limits.h"
#include "core/tolerance/tolerance_verdict.h"
#include "tests/support/tolerance_limits_of.h"

#include <QTest>

#include <cmath>

using namespace varnelo;

// Registers Verdict with the meta-type system so it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Verdict)

namespace {

Nanometres from_micrometres(double micrometres) {
    // Rounds to the nearest nanometre, so a half micrometre such as 4.5 becomes exactly 4500 and
    // no product just below an integer is cut down.
    return Nanometres(std::llround(micrometres * 1000));
}

} // namespace

class ToleranceTest : public QObject {
    Q_OBJECT
  private slots:
    // Limit deviations in micrometres as printed in the standard's tables of
    // limits for holes and shafts (and the keyway tables that quote them for
    // N9, JS9, P9). Each size step is named with its boundaries where a row
    // sits on one: the step runs up to and including its upper size.
    void iso_class_matches_the_published_tables_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance_class");
        QTest::addColumn<double>("upper_um");
        QTest::addColumn<double>("lower_um");
        const auto row = [](const char* name, const char* nominal, const char* tolerance_class,
                            double upper, double lower) {
            // Names, sizes and classes here are plain ASCII, so Latin-1 conversion suffices.
            QTest::newRow(name) << QString::fromLatin1(nominal)
                                << QString::fromLatin1(tolerance_class) << upper << lower;
        };
        row("H7 20", "20", "H7", 21, 0);
        row("g6 20", "20", "g6", -7, -20);
        row("f7 50, top of 30 to 50", "50", "f7", -25, -50);
        row("k6 30, top of 18 to 30", "30", "k6", 15, 2);
        // 30 ends the 18 to 30 step, so 30.001 falls in the next step and k6's upper deviation
        // rises from 15 to 18.
        row("k6 30.001, over 30", "30.001", "k6", 18, 2);
        row("H7 30, top of 18 to 30", "30", "H7", 21, 0);
        row("H7 30.001, over 30", "30.001", "H7", 25, 0);
        row("H7 3, top of the first step", "3", "H7", 10, 0);
        row("H7 3.001, over 3", "3.001", "H7", 12, 0);
        row("H8 120, top of 80 to 120", "120", "H8", 54, 0);
        row("H8 120.001, over 120", "120.001", "H8", 63, 0);
        row("h11 500, the last size", "500", "h11", 0, -400);
        row("h5 1", "1", "h5", 0, -4);
        // js classes split the band evenly, which gives half micrometres: ±4.5 becomes ±4500 nm.
        row("js6 10, half micrometres", "10", "js6", 4.5, -4.5);
        row("js5 25", "25", "js5", 4.5, -4.5);
        row("JS7 60", "60", "JS7", 15, -15);
        row("JS9 15", "15", "JS9", 21.5, -21.5);
        row("f6 8", "8", "f6", -13, -22);
        row("f9 35", "35", "f9", -25, -87);
        row("g6 6, top of 3 to 6", "6", "g6", -4, -12);
        row("h9 200", "200", "h9", 0, -115);
        row("k5 50", "50", "k5", 13, 2);
        row("m5 6", "6", "m5", 9, 4);
        row("m6 400", "400", "m6", 57, 21);
        row("n6 100", "100", "n6", 45, 23);
        row("p6 150", "150", "p6", 68, 43);
        row("F7 16", "16", "F7", 34, 16);
        row("F8 18", "18", "F8", 43, 16);
        row("G6 10", "10", "G6", 14, 5);
        row("G7 40", "40", "G7", 34, 9);
        row("H10 45", "45", "H10", 100, 0);
        row("H11 65", "65", "H11", 190, 0);
        row("K6 20", "20", "K6", 2, -11);
        row("K7 12", "12", "K7", 6, -12);
        row("K8 20", "20", "K8", 10, -23);
        row("M6 20", "20", "M6", -4, -17);
        // The row for 250 to 315 departs from its neighbours and is checked on its own.
        row("M6 280, the exception of 250 to 315", "280", "M6", -9, -41);
        row("M7 100", "100", "M7", 0, -35);
        row("M8 20", "20", "M8", 4, -29);
        row("N6 20", "20", "N6", -11, -24);
        row("N7 60", "60", "N7", -9, -39);
        row("N8 20", "20", "N8", -3, -36);
        row("N9 2, up to 3", "2", "N9", -4, -29);
        row("N9 5, over 3", "5", "N9", 0, -30);
        row("N9 12", "12", "N9", 0, -43);
        row("P6 25", "25", "P6", -18, -31);
        row("P7 25", "25", "P7", -14, -35);
        row("P9 12", "12", "P9", -18, -61);
        row("P9 25", "25", "P9", -22, -74);
    }
    void iso_class_matches_the_published_tables() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance_class);
        QFETCH(double, upper_um);
        QFETCH(double, lower_um);
        // The same entry point takes a tolerance class or typed deviations, as the next test
        // shows.
        const ToleranceLimits limits = limits_of(nominal, tolerance_class);
        QCOMPARE(limits.upper_deviation, from_micrometres(upper_um));
        QCOMPARE(limits.lower_deviation, from_micrometres(lower_um));
        // The class is kept as typed.
        QCOMPARE(limits.tolerance_class, tolerance_class);
        // Hole classes start with a capital letter: H7 is a hole, g6 a shaft.
        QCOMPARE(limits.hole_class, tolerance_class.front().isUpper());
    }

    void typed_tolerance_gives_exact_limits_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<qint64>("lower_nm");
        QTest::addColumn<qint64>("upper_nm");
        QTest::newRow("hole deviations")
            << QStringLiteral("20") << QStringLiteral("+0.021/0") << 20'000'000LL << 20'021'000LL;
        QTest::newRow("both below nominal")
            << QStringLiteral("20") << QStringLiteral("-0.009/-0.025") << 19'975'000LL
            << 19'991'000LL;
        QTest::newRow("plus-minus sign")
            << QStringLiteral("20") << QStringLiteral("±0.01") << 19'990'000LL << 20'010'000LL;
        QTest::newRow("plus and minus typed")
            << QStringLiteral("20") << QStringLiteral("+-0.01") << 19'990'000LL << 20'010'000LL;
        QTest::newRow("no sign is plus, spaces around")
            << QStringLiteral(" 12.5 ") << QStringLiteral(" 0.0215 / -0.0005 ") << 12'499'500LL
            << 12'521'500LL;
        QTest::newRow("typographic minus")
            << QStringLiteral("20") << QStringLiteral("−0.009/−0.025") << 19'975'000LL
            << 19'991'000LL;
        QTest::newRow("full width") << QStringLiteral("２０") << QStringLiteral("＋０．０２１／０")
                                    << 20'000'000LL << 20'021'000LL;
        QTest::newRow("full-width class")
            << QStringLiteral("20") << QStringLiteral("Ｈ７") << 20'000'000LL << 20'021'000LL;
        QTest::newRow("nanometres")
            << QStringLiteral("0.5") << QStringLiteral("+0.000001/-0.000001") << 499'999LL
            << 500'001LL;
        QTest::newRow("zero band")
            << QStringLiteral("8") << QStringLiteral("0/0") << 8'000'000LL << 8'000'000LL;
    }
    void typed_tolerance_gives_exact_limits() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(qint64, lower_nm);
        QFETCH(qint64, upper_nm);
        const ToleranceLimits limits = limits_of(nominal, tolerance);
        // lower() and upper() are absolute sizes in nanometres, while upper_deviation and
        // lower_deviation are relative to the nominal size.
        QCOMPARE(limits.lower(), lower_nm);
        QCOMPARE(limits.upper(), upper_nm);
    }

    // Every refusal names what was typed, so that the operator sees which
    // entry to correct, and says what kind of fault it is.
    void refusal_names_the_input_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("fault");
        // Only these fragments of the reason are checked, not its whole text.
        const QString unknown = QStringLiteral("には対応していません");
        const QString outside = QStringLiteral("表の範囲外です");
        const QString unreadable = QStringLiteral("読み取れません");
        QTest::newRow("grade 12") << QStringLiteral("20") << QStringLiteral("H12")
                                  << QStringLiteral("H12") << unknown;
        QTest::newRow("grade 4") << QStringLiteral("20") << QStringLiteral("h4")
                                 << QStringLiteral("h4") << unknown;
        QTest::newRow("letter not in the table")
            << QStringLiteral("20") << QStringLiteral("R7") << QStringLiteral("R7") << unknown;
        // Mixed case is refused; only js and JS are accepted.
        QTest::newRow("mixed case Js")
            << QStringLiteral("20") << QStringLiteral("Js6") << QStringLiteral("Js6") << unknown;
        QTest::newRow("over 500") << QStringLiteral("500.001") << QStringLiteral("H7")
                                  << QStringLiteral("500.001") << outside;
        QTest::newRow("N9 up to 1 mm")
            << QStringLiteral("1") << QStringLiteral("N9") << QStringLiteral("N9")
            << QStringLiteral("1 mm 以下には規定されていません");
        QTest::newRow("N11 at 0.5 mm, the size named too")
            << QStringLiteral("0.5") << QStringLiteral("N11") << QStringLiteral("0.5")
            << QStringLiteral("1 mm 以下には規定されていません");
        QTest::newRow("lower above upper")
            << QStringLiteral("20") << QStringLiteral("-0.025/-0.009")
            << QStringLiteral("-0.025/-0.009") << QStringLiteral("上回っています");
        QTest::newRow("one deviation only") << QStringLiteral("20") << QStringLiteral("+0.021")
                                            << QStringLiteral("+0.021") << unreadable;
        QTest::newRow("three parts") << QStringLiteral("20") << QStringLiteral("+0.021/0/0")
                                     << QStringLiteral("+0.021/0/0") << unreadable;
        QTest::newRow("a letter in a deviation")
            << QStringLiteral("20") << QStringLiteral("+0.021/O") << QStringLiteral("+0.021/O")
            << unreadable;
        QTest::newRow("plus-minus with a sign") << QStringLiteral("20") << QStringLiteral("±-0.01")
                                                << QStringLiteral("±-0.01") << unreadable;
        QTest::newRow("finer than a nanometre")
            << QStringLiteral("20") << QStringLiteral("+0.0000001/0")
            << QStringLiteral("+0.0000001/0") << QStringLiteral("小数点以下6桁");
        QTest::newRow("nominal not a number")
            << QStringLiteral("2O") << QStringLiteral("H7") << QStringLiteral("2O") << unreadable;
        QTest::newRow("nominal zero") << QStringLiteral("0") << QStringLiteral("H7")
                                      << QStringLiteral("0") << QStringLiteral("0 より大きい");
        QTest::newRow("nominal negative")
            << QStringLiteral("-20") << QStringLiteral("+0.021/0") << QStringLiteral("-20")
            << QStringLiteral("0 より大きい");
        // Nothing typed: asked for, not quoted back as 「」.
        QTest::newRow("no nominal size") << QString() << QStringLiteral("H7") << QString()
                                         << QStringLiteral("呼び寸法を入力してください");
        QTest::newRow("only spaces for the tolerance")
            << QStringLiteral("20") << QStringLiteral("  ") << QString()
            << QStringLiteral("公差を入力してください");
        QTest::newRow("nominal beyond a kilometre")
            << QStringLiteral("1e7") << QStringLiteral("+0.021/0") << QStringLiteral("1e7")
            << QStringLiteral("大きすぎます");
    }
    void refusal_names_the_input() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QString, named);
        QFETCH(QString, fault);
        const auto result = read_tolerance(nominal, tolerance);
        // read_tolerance yields a variant, and a refusal is the alternative checked for here.
        const auto* refusal = std::get_if<ToleranceRefusal>(&result);
        QVERIFY(refusal);
        // Entries typed empty or as spaces have nothing to quote, so only the fault is checked.
        if (!named.isEmpty())
            QVERIFY2(refusal->reason.contains(u'「' + named + u'」'), qPrintable(refusal->reason));
        QVERIFY2(refusal->reason.contains(fault), qPrintable(refusal->reason));
        // No reason may contain an empty quotation.
        QVERIFY2(!refusal->reason.contains(QStringLiteral("「」")), qPrintable(refusal->reason));
    }

    void length_text_is_read_exactly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("floor_nm");
        QTest::addColumn<bool>("finer");
        QTest::addColumn<bool>("too_large");
        QTest::newRow("three decimals")
            << QStringLiteral("20.021") << 20'021'000LL << false << false;
        QTest::newRow("trailing zeros")
            << QStringLiteral("20.0210000") << 20'021'000LL << false << false;
        QTest::newRow("negative") << QStringLiteral("-0.0045") << -4'500LL << false << false;
        QTest::newRow("exponent") << QStringLiteral("1E-3") << 1'000LL << false << false;
        QTest::newRow("exponent up") << QStringLiteral("2.5e+2") << 250'000'000LL << false << false;
        QTest::newRow("below a nanometre") << QStringLiteral("0.0000005") << 0LL << true << false;
        // -0.5 nm floors toward minus infinity, to -1; the positive half nanometre floors to 0,
        // and finer marks both as not on the nanometre grid.
        QTest::newRow("below a nanometre, negative")
            << QStringLiteral("-0.0000005") << -1LL << true << false;
        QTest::newRow("a kilometre")
            << QStringLiteral("1000000") << 1'000'000'000'000LL << false << false;
        QTest::newRow("beyond a kilometre")
            << QStringLiteral("1000000.000001") << 1'000'000'000'000LL << false << true;
        QTest::newRow("far beyond, negative")
            << QStringLiteral("-1E+16") << -1'000'000'000'000LL << false << true;
        // Negative zero reads as plain 0.
        QTest::newRow("negative zero") << QStringLiteral("-0.000") << 0LL << false << false;
    }
    void length_text_is_read_exactly() {
        QFETCH(QString, text);
        QFETCH(qint64, floor_nm);
        QFETCH(bool, finer);
        QFETCH(bool, too_large);
        const std::optional<LengthReading> reading = read_length(text);
        QVERIFY(reading);
        QCOMPARE(reading->floor, floor_nm);
        QCOMPARE(reading->too_large, too_large);
        if (!too_large)
            QCOMPARE(reading->finer, finer);
    }

    void not_a_length() {
        for (const QString& text :
             {QStringLiteral(""), QStringLiteral(" "), QStringLiteral("."), QStringLiteral("+"),
              QStringLiteral("1..2"), QStringLiteral("1e"), QStringLiteral("1,5"),
              QStringLiteral("H7")})
            QVERIFY2(!read_length(text), qPrintable(text));
    }

    void millimetre_text_is_exact() {
        // Trailing zeros are dropped and a whole number has no point: -1'000'000 nm gives "-1" and
        // 1 nm "0.000001".
        QCOMPARE(millimetre_text(20'021'000), QStringLiteral("20.021"));
        QCOMPARE(millimetre_text(-4'500), QStringLiteral("-0.0045"));
        QCOMPARE(millimetre_text(0), QStringLiteral("0"));
        QCOMPARE(millimetre_text(1), QStringLiteral("0.000001"));
        QCOMPARE(millimetre_text(-1'000'000), QStringLiteral("-1"));
    }

    void verdict_on_the_displayed_diameter_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("displayed");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<QString>("limit_distance");
        const auto row = [](const char* name, const char* tolerance, const char* displayed,
                            Verdict verdict, const char* deviation, const char* distance) {
            // The tolerance may hold ±, which is not Latin-1, so it alone is read as UTF-8; every
            // row's nominal size is 20.
            QTest::newRow(name) << QStringLiteral("20") << QString::fromUtf8(tolerance)
                                << QString::fromLatin1(displayed) << verdict
                                << QString::fromLatin1(deviation) << QString::fromLatin1(distance);
        };
        // Within, the distance is to the nearer limit: 0.021 - 0.017 = 0.004.
        row("inside, nearer the upper limit", "H7", "20.017", Verdict::within, "0.017", "0.004");
        row("on the upper limit", "H7", "20.021", Verdict::within, "0.021", "0");
        row("on the upper limit, trailing zero", "H7", "20.0210", Verdict::within, "0.021", "0");
        row("on the lower limit", "H7", "20", Verdict::within, "0", "0");
        // Outside, the distance is how far past the limit: 0.022 - 0.021 = 0.001.
        row("a micrometre above", "H7", "20.022", Verdict::above, "0.022", "0.001");
        row("above", "H7", "20.023", Verdict::above, "0.023", "0.002");
        row("a micrometre below", "H7", "19.999", Verdict::below, "-0.001", "0.001");
        row("inside, nearer the lower limit", "H7", "20.003", Verdict::within, "0.003", "0.003");
        row("both limits under nominal, on the upper", "-0.009/-0.025", "19.991", Verdict::within,
            "-0.009", "0");
        row("both limits under nominal, inside", "-0.009/-0.025", "19.99", Verdict::within, "-0.01",
            "0.001");
        // The nominal 20 itself lies 0.009 above the upper limit 19.991.
        row("both limits under nominal, on the nominal", "-0.009/-0.025", "20", Verdict::above, "0",
            "0.009");
        row("half micrometres: on the lower limit", "±0.0045", "19.9955", Verdict::within,
            "-0.0045", "0");
        // 19.9954 is 0.0001 under the lower limit 19.9955.
        row("half micrometres: a tenth below", "±0.0045", "19.9954", Verdict::below, "-0.0046",
            "0.0001");
        // -20.02 - 20 = -40.02, and 40.02 under the lower limit of 20.
        row("negative diameter", "H7", "-20.02", Verdict::below, "-40.02", "40.02");
    }
    void verdict_on_the_displayed_diameter() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QFETCH(QString, displayed);
        QFETCH(Verdict, verdict);
        QFETCH(QString, deviation);
        QFETCH(QString, limit_distance);
        const std::optional<DiameterVerdict> judged =
            judge_diameter(limits_of(nominal, tolerance), displayed);
        QVERIFY(judged);
        QCOMPARE(judged->verdict, verdict);
        QCOMPARE(number_text(judged->deviation), deviation);
        QCOMPARE(number_text(judged->limit_distance), limit_distance);
    }

    // Digits finer than a nanometre still decide: the limit itself is
    // within, anything past it is not. Sizes beyond a kilometre, or beyond
    // a double, are judged by their sign and get an infinite distance at
    // worst, never none.
    void verdict_off_the_nanometre_grid_data() {
        QTest::addColumn<QString>("displayed");
        QTest::addColumn<Verdict>("verdict");
        QTest::newRow("just above the upper limit")
            << QStringLiteral("20.0210000000001") << Verdict::above;
        QTest::newRow("just under the upper limit")
            << QStringLiteral("20.0209999999999") << Verdict::within;
        QTest::newRow("just above the lower limit")
            << QStringLiteral("20.0000000000001") << Verdict::within;
        QTest::newRow("just under the lower limit")
            << QStringLiteral("19.9999999999999") << Verdict::below;
        QTest::newRow("far above, exponent form") << QStringLiteral("1E+16") << Verdict::above;
        QTest::newRow("far below, exponent form") << QStringLiteral("-1E+16") << Verdict::below;
        // 1E+400 overflows a double yet is still judged above by its sign.
        QTest::newRow("beyond a double") << QStringLiteral("1E+400") << Verdict::above;
    }
    void verdict_off_the_nanometre_grid() {
        QFETCH(QString, displayed);
        QFETCH(Verdict, verdict);
        const auto judged =
            judge_diameter(limits_of(QStringLiteral("20"), QStringLiteral("H7")), displayed);
        QVERIFY(judged);
        QCOMPARE(judged->verdict, verdict);
        // The distance is never negative, and may be infinite for such sizes.
        QVERIFY(judged->limit_distance >= 0);
    }

    // A rounded double is judged as it is shown: the double nearest 20.021
    // and its neighbour above both show "20.021", and a comparison of
    // doubles would put the neighbour outside.
    void verdict_on_a_displayed_value() {
        const ToleranceLimits limits = limits_of(QStringLiteral("20"), QStringLiteral("H7"));
        // Rounding 20.0214 to three places gives the double nearest 20.021, which is within.
        const double rounded = PlacesRounder(3)(20.0214);
        QCOMPARE(judge_diameter(limits, rounded)->verdict, Verdict::within);
        // The next double above 20.021 is still shown as "20.021", so it is within and its
        // distance shown as 0.
        const double neighbour = std::nextafter(20.021, 30.0);
        QCOMPARE(number_text(neighbour), QStringLiteral("20.021"));
        QCOMPARE(judge_diameter(limits, neighbour)->verdict, Verdict::within);
        QCOMPARE(number_text(judge_diameter(limits, neighbour)->limit_distance),
                 QStringLiteral("0"));
        // 20.0215 rounds to a value past the upper limit, so it is above.
        QCOMPARE(judge_diameter(limits, PlacesRounder(3)(20.0215))->verdict, Verdict::above);
        // NaN gets no verdict.
        QVERIFY(!judge_diameter(limits, std::nan("")));
    }

    void verdict_refuses_what_is_not_a_number() {
        const ToleranceLimits limits = limits_of(QStringLiteral("20"), QStringLiteral("H7"));
        // Empty text or a number with a letter after it gets no verdict.
        QVERIFY(!judge_diameter(limits, QStringLiteral("")));
        QVERIFY(!judge_diameter(limits, QStringLiteral("20.02x")));
    }

    void verdict_texts() {
        QCOMPARE(verdict_text(Verdict::within), QStringLiteral("合格"));
        QCOMPARE(verdict_text(Verdict::above), QStringLiteral("上限超え"));
        QCOMPARE(verdict_text(Verdict::below), QStringLiteral("下限割れ"));
    }
};

// QTEST_APPLESS_MAIN creates no QApplication, since only core functions are tested here.
QTEST_APPLESS_MAIN(ToleranceTest)
#include "tst_tolerance.moc"
