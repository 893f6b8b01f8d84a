// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/record_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/save_times.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

// The bytes the first save writes below its record. Every expected file below that starts from a
// missing record file ends with them, followed by CR LF.
const QByteArray header = QByteArray::fromHex("5661726e656c6f208c7691aac3deb0c0b08b4c985e");

} // namespace

// Each test saves into a fresh temporary folder at the fixed save times from save_times.h, then
// compares the record file's bytes as a whole.
class RecordFileTest : public QObject {
    Q_OBJECT
  private slots:
    // The hour is written without a leading zero, while the date, minutes and seconds keep two
    // digits.
    void time_stamp_is_unambiguous() {
        QCOMPARE(record_time_stamp(save_time), QStringLiteral("2026/12/12 9:05:07"));
        QCOMPARE(record_time_stamp(later_save_time), QStringLiteral("2026/12/13 14:30:00"));
    }

    // With no record file yet, the file is written as the stamp line, then the report with its own
    // CR LF kept and one added after its last line, then an empty line, then the header line.
    void first_save_creates_header_below_record() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!put_record_on_top(fs, dir.path(), QStringLiteral("A\r\nB"), save_time));
        QCOMPARE(read_bytes(record_path(dir.path())),
                 "2026/12/12 9:05:07\r\nA\r\nB\r\n\r\n" + header + "\r\n");
    }

    // The newer record goes above the older one, and the header stays last. The report's text
    // reaches the file in code page 932, so it is compared as raw bytes.
    void second_save_goes_on_top() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!put_record_on_top(fs, dir.path(), QStringLiteral("A"), save_time));
        QVERIFY(!put_record_on_top(fs, dir.path(), QStringLiteral("内径計測ﾃﾞｰﾀー\r\nC"),
                                   later_save_time));
        QCOMPARE(read_bytes(record_path(dir.path())),
                 "2026/12/13 14:30:00\r\n" + QByteArray::fromHex("93e08c618c7691aac3deb0c0815b") +
                     "\r\nC\r\n\r\n2026/12/12 9:05:07\r\nA\r\n\r\n" + header + "\r\n");
    }

    // Each row writes the old bytes directly and then saves at save_time. The expected file is the
    // new record followed by the old bytes, with only their line endings changed.
    void old_content_is_carried_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray stamp = "2026/12/12 9:05:07\r\n";
        // An existing file of zero bytes gets no header, unlike the missing file in
        // first_save_creates_header_below_record.
        QTest::newRow("zero-length file gets no header")
            << QByteArray() << "R" << stamp + "R\r\n\r\n";
        QTest::newRow("empty report is one empty line")
            << QByteArray("H\r\n") << "" << stamp + "\r\n\r\nH\r\n";
        QTest::newRow("report with blank lines kept")
            << QByteArray("H\r\n") << "a\r\n\r\nb" << stamp + "a\r\n\r\nb\r\n\r\nH\r\n";
        QTest::newRow("lone LF survives, lone CR becomes CR LF")
            << QByteArray("x\ny\rz\r\nH\r\n") << "R" << stamp + "R\r\n\r\nx\ny\r\nz\r\nH\r\n";
        QTest::newRow("last line without ending gets one")
            << QByteArray("H") << "R" << stamp + "R\r\n\r\nH\r\n";
        // A final lone LF does not end the last line here. CR LF is appended after it, so "H\n"
        // becomes "H\n\r\n".
        QTest::newRow("last line ending in lone LF gets CR LF")
            << QByteArray("H\n") << "R" << stamp + "R\r\n\r\nH\n\r\n";
        QTest::newRow("trailing lone CR becomes CR LF")
            << QByteArray("H\r") << "R" << stamp + "R\r\n\r\nH\r\n";
        QTest::newRow("invalid code page 932 bytes carried unchanged")
            << QByteArray("\x81\x20\xff\xfe\xa0\x80\x82\r\n\x81\r\n", 11) << "R"
            << stamp + QByteArray("R\r\n\r\n\x81\x20\xff\xfe\xa0\x80\x82\r\n\x81\r\n", 17);
        // The lengths are given because of the NUL: 7 old bytes, and 12 = 5 for "R\r\n\r\n" plus
        // those 7.
        QTest::newRow("NUL and control bytes carried")
            << QByteArray("a\0\x1a\x1c\x7f\r\n", 7) << "R"
            << stamp + QByteArray("R\r\n\r\na\0\x1a\x1c\x7f\r\n", 12);
        // The two ? are for é and 😀; the emoji is two UTF-16 units in the QString but still gives
        // a single ?.
        QTest::newRow("report characters outside code page 932 become ?")
            << QByteArray("H\r\n") << QStringLiteral("é😀〜") << stamp + "??\x81\x60\r\n\r\nH\r\n";
    }
    void old_content_is_carried() {
        QFETCH(QByteArray, old);
        QFETCH(QString, report);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The old bytes are written directly, so the save finds a file it did not write itself.
        QVERIFY(write_bytes(record_path(dir.path()), old));
        QVERIFY(!put_record_on_top(fs, dir.path(), report, save_time));
        QCOMPARE(read_bytes(record_path(dir.path())), expected);
    }

    // The old content is copied in pieces; a CR that ends one piece must be
    // judged by the first byte of the next.
    void cr_at_a_piece_boundary_data() {
        QTest::addColumn<char>("after_cr");
        QTest::addColumn<QByteArray>("expected_middle");
        QTest::addColumn<QByteArray>("rest");
        // 100 more bytes and a line ending, so the CR under test is followed by another whole line
        // and is not the file's last byte.
        const QByteArray more_lines = QByteArray(100, 'b') + "\r\n";
        QTest::newRow("CR LF split across pieces stays CR LF") << '\n'
                                                               << QByteArray("\r\n") << more_lines;
        QTest::newRow("lone CR at piece end becomes CR LF")
            << 'x' << QByteArray("\r\nx") << more_lines;
        // The last piece is the LF alone: the file already ends its last
        // line, and gets no empty line after it.
        QTest::newRow("CR LF split across the last two pieces ends the file once")
            << '\n'
            << QByteArray("\r\n") << QByteArray();
    }
    void cr_at_a_piece_boundary() {
        QFETCH(char, after_cr);
        QFETCH(QByteArray, expected_middle);
        QFETCH(QByteArray, rest);
        // With pieces of record_copy_chunk_size bytes, chunk - 1 puts the CR last in the first
        // piece, chunk puts it first in the second piece, and 2 * chunk - 1 puts it last in the
        // second piece.
        for (qsizetype cr_at :
             {record_copy_chunk_size - 1, record_copy_chunk_size, 2 * record_copy_chunk_size - 1}) {
            QByteArray old(cr_at, 'a');
            old += '\r';
            old += after_cr;
            old += rest;
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            QVERIFY(write_bytes(record_path(dir.path()), old));
            QVERIFY(!put_record_on_top(fs, dir.path(), QStringLiteral("R"), save_time));
            // The a's, then expected_middle in place of CR and after_cr, then rest unchanged.
            const QByteArray expected_old = QByteArray(cr_at, 'a') + expected_middle + rest;
            QCOMPARE(read_bytes(record_path(dir.path())),
                     "2026/12/12 9:05:07\r\nR\r\n\r\n" + expected_old);
        }
    }

    void full_disk_leaves_the_old_file() {
        SKIP_WITHOUT_FILE_SIZE_LIMIT();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray old;
        // Many records, so that a limit of half the old size falls well inside the rewrite, which
        // has to hold the new record plus every old byte.
        for (int i = 0; i < 5000; ++i)
            old += "2026/01/01 0:00:00\r\nrecord " + QByteArray::number(i) + "\r\n\r\n";
        old += header + "\r\n";
        QVERIFY(write_bytes(record_path(dir.path()), old));
        const QString path = dir.path();
        // The save runs under a file size limit of half the old file. The returned optional must
        // hold the save's own success flag.
        const auto saved = saved_under_file_size_limit(old.size() / 2, [&] {
            return !put_record_on_top(fs, path, QStringLiteral("R"), save_time);
        });
        QVERIFY(saved.has_value());
        QVERIFY2(!*saved, "a save that could not write every byte reported success");
        // A failed save leaves the old file byte for byte.
        QCOMPARE(read_bytes(record_path(dir.path())), old);
        // No other entry is left in the folder, hidden ones included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList{QStringLiteral("sp-dbase.txt"), QStringLiteral("varnelo.lock")}));
    }
};

QTEST_GUILESS_MAIN(RecordFileTest)
#include "tst_record_file.moc"
