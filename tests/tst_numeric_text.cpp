// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/numeric_text.h"
#include "tests/support/comma_locale.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstring>

using namespace varnelo;

// Each test function pairs with a _data function whose rows QtTest feeds in through QFETCH:
// parse_numeric_text is checked on texts it must accept or refuse, and number_text on the exact
// text it gives for doubles and floats.
class NumericTextTest : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls this once before any test function, so every row below runs after
    // enter_comma_decimal_locale; the rows that expect a point, and the refusal of "1,5", hold in
    // that state.
    void initTestCase() { enter_comma_decimal_locale(); }

    void parses_numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "3" << 3.0;
        // Only spaces are trimmed: the tab row among the refused texts shows that other white
        // space is not.
        QTest::newRow("spaces around are ignored") << " 1.50 " << 1.5;
        QTest::newRow("plus sign") << "+5" << 5.0;
        QTest::newRow("minus sign") << "-12.25" << -12.25;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("capital exponent with sign") << "2.5E-2" << 0.025;
        QTest::newRow("explicit plus exponent") << "1e+3" << 1000.0;
        // 1e-400 lies below half the smallest double, so it rounds to zero and is accepted, while
        // 1e400 among the refused texts fails as overflow.
        QTest::newRow("underflow becomes zero") << "1e-400" << 0.0;
        QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
        QTest::newRow("many zeros then digit") << "0.000000000000000000000000001" << 1e-27;
        // The largest double is 2^1024 - 2^971; a text rounds to it up to
        // half a step above, 2^1024 - 2^970 = 1.797693134862315807937...e308.
        QTest::newRow("just under half a step past the largest double")
            << "1.7976931348623158079e308" << 1.7976931348623157e308;
        // The smallest double above zero is 2^-1074 = 4.940656458412465...e-324;
        // half of it, 2.470328229206232720882...e-324, is where zero begins.
        QTest::newRow("just over half the smallest double")
            << "2.4703282292062328e-324" << 4.9406564584124654e-324;
        QTest::newRow("just under half the smallest double: zero")
            << "2.4703282292062327e-324" << 0.0;
        // Long digit strings whose exponent takes them back into range, or
        // below it.
        QTest::newRow("401 digits brought down by the exponent")
            << "1" + QString(400, u'0') + "e-390" << 1e10;
        // 10^400 times 10^-800 is 10^-400, below half the smallest double, so the result is zero.
        QTest::newRow("401 digits taken below the smallest by the exponent")
            << "1" + QString(400, u'0') + "e-800" << 0.0;
        // The digit 1 after 400 zeros is 10^-401; e500 lifts it to 10^99.
        QTest::newRow("a tiny value lifted into range by the exponent")
            << "0." + QString(400, u'0') + "1e500" << 1e99;
        QTest::newRow("exponent of twenty digits below zero") << "1e-99999999999999999999" << 0.0;
    }
    void parses_numbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        const auto parsed = parse_numeric_text(text);
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, value);
    }

    void rejects_non_numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "   ";
        QTest::newRow("letters") << "abc";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("comma decimal") << "1,5";
        QTest::newRow("hexadecimal") << "0x10";
        QTest::newRow("exponent without digits") << "1e";
        QTest::newRow("exponent only") << "e5";
        QTest::newRow("point only") << ".";
        QTest::newRow("sign only") << "-";
        QTest::newRow("space inside") << "1 2";
        // A sign must touch its digits: the space between them makes the text unreadable.
        QTest::newRow("sign after spaces then space") << "- 1";
        QTest::newRow("tab before") << "\t1";
        QTest::newRow("overflow") << "1e400";
        // This text lies at or above 1.797693134862315807937e308, the halfway point past the
        // largest double, so it rounds to infinity and is refused like 1e400.
        QTest::newRow("half a step past the largest double") << "1.797693134862315808e308";
        QTest::newRow("a whole number of 401 digits") << "1" + QString(400, u'0');
        QTest::newRow("a tiny value lifted past the largest by the exponent")
            << "0." + QString(400, u'0') + "1e800";
        QTest::newRow("exponent of twenty digits") << "1e99999999999999999999";
        QTest::newRow("infinity word") << "inf";
        QTest::newRow("nan word") << "nan";
        QTest::newRow("trailing letter") << "12mm";
    }
    void rejects_non_numbers() {
        QFETCH(QString, text);
        QVERIFY(!parse_numeric_text(text).has_value());
    }

    void formats_doubles_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("three decimals") << 14.142 << "14.142";
        QTest::newRow("leading zero below one") << 0.5 << "0.5";
        QTest::newRow("negative integer") << -12.0 << "-12";
        QTest::newRow("no padding zeros") << 100.0 << "100";
        // At most fifteen significant digits are kept, and trailing zeros are dropped.
        QTest::newRow("fifteen significant digits") << 14.142135623730951 << "14.142135623731";
        QTest::newRow("negative small") << -0.25 << "-0.25";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("large uses exponent") << 1e16 << "1E+16";
        // Exponents use a capital E, an explicit sign and at least two digits, as 1E-05 shows.
        QTest::newRow("small uses exponent") << 1e-5 << "1E-05";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; rounded to fifteen digits it is
        // 0.300000000000000, printed as 0.3.
        QTest::newRow("rounded sum looks decimal") << 0.1 + 0.2 << "0.3";
        QTest::newRow("third rounds down at 15 digits") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("two thirds rounds up at 15 digits") << 2.0 / 3 << "0.666666666666667";
        // Exponent form starts when the decimal exponent reaches fifteen: 999999999999999
        // (exponent 14) stays fixed, and 1e15 does not.
        QTest::newRow("fifteen nines stay fixed") << 999999999999999.0 << "999999999999999";
        QTest::newRow("1E+15 switches to exponent") << 1e15 << "1E+15";
        QTest::newRow("long mantissa with exponent")
            << 123456789012345680.0 << "1.23456789012346E+17";
        // At the small end, exponents down to -4 stay fixed: 0.0001 is fixed, while 1e-5 above is
        // not.
        QTest::newRow("smallest fixed") << 0.0001 << "0.0001";
        QTest::newRow("fixed with leading zeros") << 0.00012345 << "0.00012345";
        QTest::newRow("negative exponent form") << -1.5e-7 << "-1.5E-07";
        QTest::newRow("three-digit exponent") << 1.25e-300 << "1.25E-300";
        // 9.999999999999998 rounded to fifteen digits carries to 10.0000000000000; the exponent
        // becomes 1 and the zeros are dropped.
        QTest::newRow("carry to a new digit") << 9.999999999999998 << "10";
        QTest::newRow("integer with zeros inside") << 1002003.0 << "1002003";
        // 2^49 + 0.5 and 10^15 + 5 are doubles whose 16th digit is an exact 5:
        // the tie goes to the even digit (JIS Z 8401 rule A, and what the C
        // and C++ libraries do), not away from zero as in Qt's conversion.
        QTest::newRow("exact tie at the 16th digit, even digit kept")
            << 562949953421312.5 << "562949953421312";
        QTest::newRow("negative exact tie, even digit kept")
            << -562949953421312.5 << "-562949953421312";
        QTest::newRow("exact tie rounding up to the even digit")
            << 562949953421313.5 << "562949953421314";
        // 1000000000000005 splits into 100000000000000 and a final 5; the last kept digit, 0, is
        // even, so the result is 1E+15.
        QTest::newRow("exact tie in exponent form") << 1000000000000005.0 << "1E+15";
        QTest::newRow("just above a tie goes up") << 562949953421312.625 << "562949953421313";
    }
    void formats_doubles() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(number_text(value), text);
    }

    // Qt's own %g-style conversion, which ignores the C locale, serves as the
    // reference over many values: random bit patterns and typical readings.
    void formats_like_general_conversion() {
        // A fixed seed makes every run draw the same values, so a failure can be repeated.
        QRandomGenerator random(20261212);
        for (int i = 0; i < 200000; ++i) {
            double value;
            // Odd iterations reinterpret 64 random bits as a double, which reaches subnormals and
            // extreme exponents; infinities and NaNs are skipped.
            if (i % 2) {
                const quint64 bits = random.generate64();
                std::memcpy(&value, &bits, sizeof value);
                if (!std::isfinite(value))
                    continue;
            } else {
                // Even iterations divide an integer from -1000000000 to 1000000000 by 10^0 to
                // 10^11, giving readings such as -123456789 / 10^6 = -123.456789.
                value = double(qint64(random.generate64() % 2000000001) - 1000000000) /
                        std::pow(10.0, random.bounded(12));
            }
            // Exact halves at the 16th digit round to even here and away from
            // zero in Qt (see the ties in formats_doubles); leave them out.
            QString seventeen = QString::number(std::fabs(value), 'e', 16);
            // With 'e' and 16 decimals the text holds 17 significant digits: index 0 is the first
            // digit, index 1 the point, and indices 16 and 17 the 16th and 17th digits, so a 5
            // followed by 0 there is taken as a tie.
            if (seventeen.mid(16, 2) == QStringLiteral("50"))
                continue;
            QString expected = QString::number(value, 'g', 15).replace(u'e', u'E');
            // Qt prints a lowercase e and keeps the sign of negative zero; both are brought into
            // number_text's form.
            if (expected == QStringLiteral("-0"))
                expected = QStringLiteral("0");
            QCOMPARE(number_text(value), expected);
        }
        // Font sizes: quarters and tenths of a point.
        for (int i = 1; i <= 4000; ++i) {
            // The float overload is compared against Qt at seven significant digits, over 4000
            // steps of each divisor.
            for (float size : {float(i) / 4, float(i) / 10, float(i) / 3})
                QCOMPARE(number_text(size), QString::number(size, 'g', 7).replace(u'e', u'E'));
        }
    }

    void formats_single_precision_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole size") << 36.0f << "36";
        QTest::newRow("quarter size") << 15.75f << "15.75";
        // 13.3f is exactly 13.30000019073486...; at seven digits it prints as 13.3, where fifteen
        // digits of the widened double would show 13.3000001907349.
        QTest::newRow("single precision 13.3") << 13.3f << "13.3";
        QTest::newRow("half size") << 49.5f << "49.5";
        QTest::newRow("seven digits") << 1234567.0f << "1234567";
        // 12345678 rounds to 1.234568 at seven digits, and because its exponent reaches seven it
        // is printed in exponent form.
        QTest::newRow("beyond seven digits uses exponent") << 12345678.0f << "1.234568E+07";
        QTest::newRow("tenth") << 0.1f << "0.1";
        // 1048576.5 is 2^20 + 0.5; its eighth digit is an exact 5 after an even 6, so the 6 is
        // kept.
        QTest::newRow("exact tie at the 8th digit, even digit kept") << 1048576.5f << "1048576";
        QTest::newRow("negative zero") << -0.0f << "0";
    }
    void formats_single_precision() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(number_text(value), text);
    }
};

QTEST_GUILESS_MAIN(NumericTextTest)
#include "tst_numeric_text.moc"
