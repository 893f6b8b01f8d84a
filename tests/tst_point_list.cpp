// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/point_list.h"

#include <QTest>

using namespace varnelo;

// parse_point_list turns pasted text into ProbedPoint values, each with its 1-based source line;
// it also gives the rows it could not read, whether a header was skipped and whether commas were
// read as decimal marks, and unreadable_rows_message words the refused rows.
class PointListTest : public QObject {
    Q_OBJECT
  private slots:
    // Each text reads as the two points (1.5, -2) and (3, 4e2), on the
    // lines given.
    void reads_pasted_formats_data() {
        // lines holds the source line of each point in order, and blank lines count.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("lines");
        QTest::addColumn<bool>("header");
        const std::vector<int> first_two{1, 2};
        QTest::newRow("spreadsheet: tab, CR LF")
            << QStringLiteral("1.5\t-2\r\n3\t4e2\r\n") << first_two << false;
        // Empty cells at the end of a row are ignored; an empty cell between values instead
        // refuses the row, as names_unreadable_rows shows.
        QTest::newRow("trailing empty cells")
            << QStringLiteral("1.5\t-2\t\t\n3\t4e2\t\n") << first_two << false;
        QTest::newRow("comma and space") << QStringLiteral("1.5, -2\n3 ,4e2") << first_two << false;
        QTest::newRow("semicolon, lone CR")
            << QStringLiteral("1.5;-2\r3;4e2") << first_two << false;
        QTest::newRow("lone CR ending the last line too")
            << QStringLiteral("1.5\t-2\r3\t4e2\r") << first_two << false;
        QTest::newRow("runs of spaces")
            << QStringLiteral("   1.5    -2  \n3 4e2") << first_two << false;
        // Full-width digits, point, minus, comma, letter e and the ideographic space read as their
        // ASCII forms.
        QTest::newRow("full width, ideographic space")
            << QStringLiteral("１．５　－２\n３，４ｅ２") << first_two << false;
        QTest::newRow("header and blank lines")
            << QStringLiteral("X [mm]\tY [mm]\n\n1.5\t-2\n  \n3\t4e2\n") << std::vector<int>{3, 5}
            << true;
        // Digits inside names such as X1 do not stop a line from being taken as the header.
        QTest::newRow("header with digits in its names")
            << QStringLiteral("X1,Y1\n1.5,-2\n3,4e2") << std::vector<int>{2, 3} << true;
        QTest::newRow("header after blank lines")
            << QStringLiteral("\n\nx y\n1.5 -2\n3 4e2") << std::vector<int>{4, 5} << true;
    }
    void reads_pasted_formats() {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, lines);
        QFETCH(bool, header);
        const ParsedPoints parsed = parse_point_list(text);
        QCOMPARE(parsed.points, (std::vector<ProbedPoint>{{1.5, -2}, {3, 400}}));
        QCOMPARE(parsed.lines, lines);
        QCOMPARE(parsed.header_skipped, header);
        QVERIFY(parsed.unreadable.empty());
    }

    // Nothing with content is dropped: what is not a point is named.
    void names_unreadable_rows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<std::vector<PointRow>>("unreadable");
        // A refused row keeps its line number and its text as pasted, so it can be shown back.
        QTest::newRow("three columns")
            << QStringLiteral("1 2\n1 2 3\n4 5") << 2 << std::vector<PointRow>{{2, "1 2 3"}};
        QTest::newRow("one column")
            << QStringLiteral("1 2\n7\n") << 1 << std::vector<PointRow>{{2, "7"}};
        QTest::newRow("empty middle cell")
            << QStringLiteral("1,,2\n3.5,4") << 1 << std::vector<PointRow>{{1, "1,,2"}};
        QTest::newRow("decimal comma and a thousands comma")
            << QStringLiteral("1,5;2,500,5\n3;4") << 1 << std::vector<PointRow>{{1, "1,5;2,500,5"}};
        // A first line with a number in it is not taken as a header, so it is refused as a row.
        QTest::newRow("a number in the first line is not a header")
            << QStringLiteral("x 2\n3 4") << 1 << std::vector<PointRow>{{1, "x 2"}};
        // Only the first line with content can be a header; a text line later on is refused.
        QTest::newRow("text after the first line")
            << QStringLiteral("X Y\n1 2\nend\n3 4") << 2 << std::vector<PointRow>{{3, "end"}};
        QTest::newRow("thousands separator")
            << QStringLiteral("1 2\n1,000.5 3") << 1 << std::vector<PointRow>{{2, "1,000.5 3"}};
    }
    void names_unreadable_rows() {
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(std::vector<PointRow>, unreadable);
        const ParsedPoints parsed = parse_point_list(text);
        QCOMPARE(int(parsed.points.size()), points);
        QCOMPARE(parsed.unreadable, unreadable);
        // The message names each refused row by its line number, the 行目 marker and its text.
        QVERIFY(unreadable_rows_message(parsed.unreadable)
                    .contains(QStringLiteral("%1 行目: %2")
                                  .arg(QString::number(unreadable[0].line), unreadable[0].text)));
    }

    // "7,5" is X 7, Y 5 or the one value 7.5: refused unless the list says
    // which, with a hint; decimal commas between tabs or semicolons are read.
    void decimal_commas_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<ProbedPoint>>("points");
        QTest::addColumn<std::vector<int>>("unreadable");
        QTest::addColumn<bool>("commas_read");
        // With one column, 7,5 could be a point or a single value, so every row is refused, the
        // full-width one too, and commas_read stays false.
        QTest::newRow("one column of decimal commas")
            << QStringLiteral("7,5\n8,25\r\n９，１２５\n") << std::vector<ProbedPoint>{}
            << std::vector<int>{1, 2, 3} << false;
        // 10,20 could also be the decimal 10.2; the header does not settle it, so both data rows
        // are refused.
        QTest::newRow("a header, then whole numbers split by commas")
            << QStringLiteral("X,Y\n10,20\n30,-40") << std::vector<ProbedPoint>{}
            << std::vector<int>{2, 3} << false;
        QTest::newRow("a decimal point elsewhere says commas separate")
            << QStringLiteral("1.5,2\n7,5") << std::vector<ProbedPoint>{{1.5, 2}, {7, 5}}
            << std::vector<int>{} << false;
        // Tabs and semicolons, the full-width semicolon too, separate the values, so each comma is
        // a decimal mark and commas_read is set.
        QTest::newRow("decimal commas between tabs and semicolons")
            << QStringLiteral("7,5\t-2,25\n3;4\n0,5；1")
            << std::vector<ProbedPoint>{{7.5, -2.25}, {3, 4}, {0.5, 1}} << std::vector<int>{}
            << true;
        QTest::newRow("decimal commas between spaces")
            << QStringLiteral("1,5 2,5\n3.5 4") << std::vector<ProbedPoint>{{3.5, 4}}
            << std::vector<int>{1} << false;
        QTest::newRow("decimal points between tabs")
            << QStringLiteral("1.5\t2\n3\t4") << std::vector<ProbedPoint>{{1.5, 2}, {3, 4}}
            << std::vector<int>{} << false;
    }
    void decimal_commas() {
        QFETCH(QString, text);
        QFETCH(std::vector<ProbedPoint>, points);
        QFETCH(std::vector<int>, unreadable);
        QFETCH(bool, commas_read);
        const ParsedPoints parsed = parse_point_list(text);
        QCOMPARE(parsed.points, points);
        std::vector<int> lines;
        for (const PointRow& row : parsed.unreadable)
            lines.push_back(row.line);
        QCOMPARE(lines, unreadable);
        QCOMPARE(parsed.decimal_commas_read, commas_read);
        if (!parsed.unreadable.empty()) {
            const QString message = unreadable_rows_message(parsed.unreadable);
            // unreadable[0] is the first expected line; every row here that has refused lines also
            // has commas, so the hint must appear.
            QVERIFY2(message.contains(QStringLiteral("%1 行目: ").arg(unreadable[0])),
                     qPrintable(message));
            QVERIFY2(message.contains(decimal_point_hint()), qPrintable(message));
        }
    }

    void no_hint_without_a_comma() {
        // A refused row without a comma gets no hint about decimal points.
        QVERIFY(!unreadable_rows_message({{2, QStringLiteral("1 2 3")}})
                     .contains(decimal_point_hint()));
    }

    void long_lists_of_unreadable_rows_are_shortened() {
        std::vector<PointRow> rows;
        for (int i = 1; i <= 8; ++i)
            rows.push_back({i, QStringLiteral("row %1").arg(i)});
        const QString message = unreadable_rows_message(rows);
        // Eight rows give five listed in full, rows 1 to 5, with the other three counted in the ほか
        // 3 行 summary.
        QVERIFY(message.contains(QStringLiteral("5 行目: row 5")));
        QVERIFY(!message.contains(QStringLiteral("row 6")));
        QVERIFY(message.contains(QStringLiteral("ほか 3 行")));
    }
};

// No application object is created; none of these tests needs one.
QTEST_APPLESS_MAIN(PointListTest)
#include "tst_point_list.moc"
