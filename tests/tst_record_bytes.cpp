// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/circle_calc.h"
#include "storage/record_file.h"
#include "tests/support/save_times.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

// The record of the two worked examples, saved one after the other with a
// fixed clock. The fixture was written by hand from the examples' report
// lines and encoded with Python's cp932 codec; Linux and Windows builds must
// both write exactly these bytes, so the files can be shared between them.
QByteArray expected_record() {
    QFile file(QStringLiteral(":/worked-examples-record.hex"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QByteArray::fromHex(file.readAll());
}

QString report_for(const MeasurementInput& input, bool offsets_shown) {
    const CalculationOutcome outcome = compute_circle(input);
    if (outcome.kind != CalculationOutcome::Kind::computed)
        return QStringLiteral("<not computed>");
    const RoundingOutcome rounded = round_and_report(input, outcome.result, offsets_shown);
    return rounded.display ? rounded.display->report : QStringLiteral("<not rounded>");
}

} // namespace

class RecordBytesTest : public QObject {
    Q_OBJECT
  private slots:
    void worked_examples_give_the_same_bytes_on_every_system() {
        const MeasurementInput inner{
            QStringLiteral("0"), QStringLiteral("0"),        QStringLiteral("10"),
            QStringLiteral("0"), QStringLiteral("0"),        QStringLiteral("10"),
            QStringLiteral("0"), QStringLiteral("内径計測"), QStringLiteral("3")};
        const MeasurementInput outer{
            QStringLiteral("0"), QStringLiteral("10"),       QStringLiteral("10"),
            QStringLiteral("0"), QStringLiteral("-10"),      QStringLiteral("0"),
            QStringLiteral("2"), QStringLiteral("外径計測"), QStringLiteral("3")};
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!put_record_on_top(fs, dir.path(), report_for(inner, false), save_time));
        QVERIFY(!put_record_on_top(fs, dir.path(), report_for(outer, true), later_save_time));
        const QByteArray expected = expected_record();
        QVERIFY(!expected.isEmpty());
        QCOMPARE(read_bytes(record_path(dir.path())), expected);
    }
};

QTEST_GUILESS_MAIN(RecordBytesTest)
#include "tst_record_bytes.moc"
