// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"
#include "core/full_width_numerals.h"
#include "core/numeric_text.h"

#include <QTest>

using namespace varnelo;

// Numbers typed through a Japanese input method in full width.
class FullWidthNumeralsTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row pairs a full-width text with the value of its ASCII form. Ideographic spaces around
    // the number are dropped like ASCII blanks, and ASCII and full-width digits may share one
    // text.
    void read_like_their_ascii_forms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("digits") << QStringLiteral("１２３４５６７８９０") << 1234567890.0;
        QTest::newRow("minus and point") << QStringLiteral("－１２．５") << -12.5;
        QTest::newRow("plus") << QStringLiteral("＋７") << 7.0;
        QTest::newRow("capital E with ideographic spaces around")
            << QStringLiteral("\u3000１Ｅ３\u3000") << 1000.0;
        QTest::newRow("small e with full-width minus") << QStringLiteral("２ｅ－３") << 0.002;
        QTest::newRow("mixed widths") << QStringLiteral("1２.５") << 12.5;
    }
    // An empty optional fails the row at QVERIFY, before the dereference can read an absent value.
    void read_like_their_ascii_forms() {
        QFETCH(QString, text);
        QFETCH(double, value);
        const auto parsed = parse_numeric_text(text);
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, value);
    }

    // These look numeric but are not read as numbers: the prolonged sound mark ー is not a minus, a
    // comma is not a point, a second point makes the text invalid, and ideographic spaces alone
    // hold no number.
    void other_full_width_signs_are_not_numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("prolonged sound mark is no minus") << QStringLiteral("ー５");
        QTest::newRow("full-width comma") << QStringLiteral("１，５");
        QTest::newRow("ideographic spaces only") << QStringLiteral("\u3000\u3000");
        QTest::newRow("circled digit") << QStringLiteral("①");
        QTest::newRow("two points") << QStringLiteral("１．２．３");
    }
    void other_full_width_signs_are_not_numbers() {
        QFETCH(QString, text);
        QVERIFY(!parse_numeric_text(text));
    }

    // An empty result means nothing needed folding, both for ASCII numerals and for text with no
    // numerals.
    void ascii_text_needs_no_folding() {
        QVERIFY(!fold_full_width_numerals(u" -12.5e3 "));
        QVERIFY(!fold_full_width_numerals(u"内径計測"));
    }

    // The points (0,0), (10,0) and (0,10) give a centre of (5,5) and a radius of √50 ≈ 7.071, so
    // the diameter is 14.142 and the tip adds 6.
    void calculation_reads_full_width_but_keeps_the_texts_as_typed() {
        const MeasurementInput in{u"０"_qs,   u"０"_qs, u"１０"_qs,     u"０"_qs, u"０"_qs,
                                  u"１０"_qs, u"６"_qs, u"内径計測"_qs, u"３"_qs};
        const CalculationOutcome outcome = compute_circle(in);
        QCOMPARE(outcome.kind, CalculationOutcome::Kind::computed);
        QCOMPARE(outcome.result.cx, 5.0);
        QCOMPARE(outcome.result.cy, 5.0);
        // The report quotes the texts as typed (full width), while the diameter is formatted from
        // the computed double.
        const RoundingOutcome rounded = round_and_report(in, outcome.result, false);
        QVERIFY(rounded.display);
        QCOMPARE(rounded.display->diameter, u"20.142"_qs); // 2·√50 + 6 to three places
        QVERIFY(rounded.display->report.contains(u"計測値  x2:１０\t    y2:０"_qs));
        QVERIFY(rounded.display->report.contains(u"計測子  径:６"_qs));

        // The same-text check compares the texts as typed: "５" and "5" differ,
        // so only the arithmetic finds that the points lie on one line.
        MeasurementInput mixed = in;
        // All three are the number 5, so the points lie on the line x = 5. The texts differ, so
        // the rejection comes from arithmetic_failure and not from the same-text message.
        mixed.x1 = u"５"_qs;
        mixed.x2 = u"5"_qs;
        mixed.x3 = u"５"_qs;
        const CalculationOutcome on_a_line = compute_circle(mixed);
        QCOMPARE(on_a_line.kind, CalculationOutcome::Kind::rejected);
        QVERIFY(on_a_line.arithmetic_failure);
        // With all three texts equal, the same-text check answers first.
        mixed.x2 = u"５"_qs;
        QCOMPARE(compute_circle(mixed).message.prompt, u"x1 x2 x3 が同じで  エラー"_qs);
    }
};

// Runs the slots under a QCoreApplication, since these tests only parse and compute.
QTEST_GUILESS_MAIN(FullWidthNumeralsTest)
#include "tst_full_width_numerals.moc"
