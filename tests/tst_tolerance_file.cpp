// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The tolerance file beside the settings file: its bytes, its round trip,
// what a damaged or unreadable one gives, and its removal, all through the
// folder's lock and the atomic writer.
#include "storage/atomic_file.h"
#include "storage/cp932_codec.h"
#include "storage/settings_file.h"
#include "storage/stored_files.h"
#include "storage/tolerance_file.h"
#include "tests/support/test_files.h"
#include "tests/support/tolerance_limits_of.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

// "Varnelo 公差", "呼び寸法:20", "公差:H7", each with CR LF, as Python's cp932
// codec encodes them.
const QByteArray h7_at_20_lines =
    QByteArray::fromHex("5661726e656c6f208cf68db70d0a8cc482d190a196403a32300d0a8cf68db73a48370d0a");

// Each line is encoded with encode_cp932 and followed by CR LF, the last line included, so a built
// file has the same line layout as the fixture above. An empty list gives an empty array.
QByteArray file_of(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encode_cp932(line) + "\r\n";
    return bytes;
}

} // namespace

// Every slot makes its own QTemporaryDir, so no file or lock is carried from one test into the
// next.
class ToleranceFileTest : public QObject {
    Q_OBJECT
  private slots:
    void file_sits_beside_the_settings_file() {
        QTemporaryDir dir;
        // The name is fixed and joined to the folder the caller passes, with no subfolder. The
        // second comparison ties it to the folder that settings_path uses.
        QCOMPARE(tolerance_path(dir.path()),
                 QDir(dir.path()).filePath(QStringLiteral("varnelo-tolerance.ini")));
        QCOMPARE(QFileInfo(tolerance_path(dir.path())).dir(),
                 QFileInfo(settings_path(dir.path())).dir());
    }

    void content_is_code_page_932_lines() {
        const QByteArray bytes = tolerance_content(limits_of(u"20"_qs, u"H7"_qs));
        // On a mismatch, the hex of the actual bytes is printed so it can be set against the
        // fixture.
        QVERIFY2(bytes.startsWith(h7_at_20_lines), bytes.toHex().constData());
        // One more line telling the operator what the file is, CR LF after
        // every line, nothing that code page 932 lacks.
        QVERIFY(bytes.endsWith("\r\n"));
        // With the file ending in CR LF, four pairs means exactly four lines: the three of the
        // fixture and one more.
        QCOMPARE(bytes.count("\r\n"), 4);
        QVERIFY(!bytes.contains('?'));
        // Decoding the bytes back must give the Japanese text intact, so the fourth line
        // round-trips through the same codec the reader uses.
        QVERIFY(decode_cp932(bytes).contains(QStringLiteral("公差なしで起動します")));
    }

    // The rows cover a hole class, a two-letter shaft class, explicit deviations, the ± form, and
    // full-width digits with a typographic minus. Whatever form write_tolerance is given, the read
    // must give back equal limits.
    void written_tolerance_reads_back_data() {
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("tolerance");
        QTest::newRow("H7 at 20") << "20"
                                  << "H7";
        QTest::newRow("js6 at 10") << "10"
                                   << "js6";
        QTest::newRow("deviations") << "12.5"
                                    << "-0.009/-0.025";
        QTest::newRow("symmetric") << "5"
                                   << "±0.01";
        QTest::newRow("full width, typographic minus") << "２０"
                                                       << "＋０．０２／−０．０１";
    }
    // A write followed by a read through one StoredFiles object. The read must report no error, no
    // damage and limits equal to those written.
    void written_tolerance_reads_back() {
        QFETCH(QString, nominal);
        QFETCH(QString, tolerance);
        QTemporaryDir dir;
        const ToleranceLimits limits = limits_of(nominal, tolerance);
        StoredFiles stored(fs, dir.path());
        // write_tolerance returns an empty status on success, so the negation asserts that the
        // write worked.
        QVERIFY(!stored.write_tolerance(limits));
        const ToleranceReadResult read = stored.read_tolerance();
        QVERIFY(!read.error);
        QVERIFY(!read.damaged);
        QVERIFY(read.limits);
        QCOMPARE(*read.limits, limits);
        // Replaced whole: no temporary file is left.
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // QDir::Hidden also lists dot-files, and the filter matches any name containing tmp. A
        // leftover temporary file from the atomic writer would therefore show up here whatever its
        // exact name.
        QCOMPARE(names.filter(QStringLiteral("tmp")), QStringList());
    }

    // The three fields tell three cases apart: absent, damaged and unreadable. A missing file is
    // the first: no limits, and neither error nor damage.
    void no_file_is_no_tolerance() {
        QTemporaryDir dir;
        const ToleranceReadResult read = read_tolerance_file(fs, dir.path());
        QVERIFY(!read.limits);
        QVERIFY(!read.error);
        QVERIFY(!read.damaged);
    }

    void the_settings_file_stays_as_it_is() {
        QTemporaryDir dir;
        // The settings file is created first and its bytes are kept. A write and a clear of the
        // tolerance must leave those bytes exactly as they were.
        QVERIFY(!ensure_settings_file(fs, dir.path()));
        const QByteArray settings = read_bytes(settings_path(dir.path()));
        StoredFiles stored(fs, dir.path());
        QVERIFY(!stored.write_tolerance(limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(!stored.clear_tolerance());
        QCOMPARE(read_bytes(settings_path(dir.path())), settings);
    }

    // Each row breaks one rule the reader keeps: empty content, a wrong first line, a missing or
    // repeated line, an unknown class, a size off the table, lower above upper, non-text bytes, or
    // too many bytes.
    void damaged_file_is_no_tolerance_and_stays_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another header")
            << file_of({u"Varnelo 設定"_qs, u"呼び寸法:20"_qs, u"公差:H7"_qs});
        QTest::newRow("no tolerance line") << file_of({u"Varnelo 公差"_qs, u"呼び寸法:20"_qs});
        QTest::newRow("no nominal line") << file_of({u"Varnelo 公差"_qs, u"公差:H7"_qs});
        QTest::newRow("an unknown class")
            << file_of({u"Varnelo 公差"_qs, u"呼び寸法:20"_qs, u"公差:H77"_qs});
        QTest::newRow("a size outside the table")
            << file_of({u"Varnelo 公差"_qs, u"呼び寸法:600"_qs, u"公差:H7"_qs});
        QTest::newRow("lower above upper")
            << file_of({u"Varnelo 公差"_qs, u"呼び寸法:20"_qs, u"公差:-0.02/0"_qs});
        QTest::newRow("the tolerance twice")
            << file_of({u"Varnelo 公差"_qs, u"呼び寸法:20"_qs, u"公差:H7"_qs, u"公差:g6"_qs});
        QTest::newRow("binary") << QByteArray::fromHex("00ff8100fe0d0a8c");
        // Valid lines padded with tolerance_size_limit spaces, so the total is over the limit by
        // the fixture's length. The size alone must make it damaged, though it starts like a good
        // file.
        QByteArray large = h7_at_20_lines;
        large += QByteArray(tolerance_size_limit, ' ');
        QTest::newRow("too large") << large;
    }
    // Damaged means the damaged flag without an error. The last comparison shows the read leaves
    // the file's bytes as they were, neither removing nor rewriting it.
    void damaged_file_is_no_tolerance_and_stays() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(write_bytes(tolerance_path(dir.path()), bytes));
        const ToleranceReadResult read = read_tolerance_file(fs, dir.path());
        QVERIFY(!read.limits);
        QVERIFY(!read.error);
        QVERIFY(read.damaged);
        QCOMPARE(read_bytes(tolerance_path(dir.path())), bytes);
    }

    // The lines the program writes, and no more, are a tolerance: a file
    // that only ends without its last CR LF still reads.
    void file_without_its_last_line_end_reads() {
        QTemporaryDir dir;
        QByteArray bytes = h7_at_20_lines;
        // chop(2) drops the final CR LF, leaving three lines with no line end after the tolerance.
        bytes.chop(2);
        QVERIFY(write_bytes(tolerance_path(dir.path()), bytes));
        const ToleranceReadResult read = read_tolerance_file(fs, dir.path());
        QVERIFY(read.limits);
        QCOMPARE(*read.limits, limits_of(u"20"_qs, u"H7"_qs));
    }

    void folder_in_its_place_is_unreadable_and_stays() {
        QTemporaryDir dir;
        // A directory with the tolerance file's name. It is unreadable rather than damaged: the
        // error names the tolerance file and its path.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("varnelo-tolerance.ini")));
        const ToleranceReadResult read = read_tolerance_file(fs, dir.path());
        QVERIFY(!read.limits);
        QVERIFY(read.error);
        QCOMPARE(read.error->file, StoredFile::tolerance);
        QCOMPARE(read.error->path, tolerance_path(dir.path()));
        StoredFiles stored(fs, dir.path());
        // A non-empty status means failure. Both the write and the clear must fail, and clear
        // gives the not-a-regular-file reason, so the directory is neither replaced nor removed.
        QVERIFY(stored.write_tolerance(limits_of(u"20"_qs, u"H7"_qs)));
        const StorageStatus cleared = stored.clear_tolerance();
        QVERIFY(cleared);
        QCOMPARE(cleared->reason, not_a_regular_file_reason());
        QVERIFY(QFileInfo(tolerance_path(dir.path())).isDir());
    }

#ifndef Q_OS_WIN
    // The link points at a valid tolerance file, yet reading through it gives an error. Writing
    // other limits and clearing both fail. Afterwards the link is still a link and the target
    // still holds its H7-at-20 bytes.
    void link_in_its_place_is_not_followed() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere.ini"));
        QVERIFY(write_bytes(target, tolerance_content(limits_of(u"20"_qs, u"H7"_qs))));
        QVERIFY(QFile::link(target, tolerance_path(dir.path())));
        const ToleranceReadResult read = read_tolerance_file(fs, dir.path());
        QVERIFY(!read.limits);
        QVERIFY(read.error);
        StoredFiles stored(fs, dir.path());
        QVERIFY(stored.write_tolerance(limits_of(u"30"_qs, u"g6"_qs)));
        QVERIFY(stored.clear_tolerance());
        QVERIFY(QFileInfo(tolerance_path(dir.path())).isSymLink());
        QCOMPARE(read_bytes(target), tolerance_content(limits_of(u"20"_qs, u"H7"_qs)));
    }
#endif

    // Write creates the file and clear removes it. A second clear on the absent file still returns
    // an empty status, and the read afterwards finds no limits.
    void clearing_removes_the_file() {
        QTemporaryDir dir;
        StoredFiles stored(fs, dir.path());
        QVERIFY(!stored.write_tolerance(limits_of(u"20"_qs, u"H7"_qs)));
        QVERIFY(QFileInfo::exists(tolerance_path(dir.path())));
        QVERIFY(!stored.clear_tolerance());
        QVERIFY(!QFileInfo::exists(tolerance_path(dir.path())));
        // Nothing to remove is no failure.
        QVERIFY(!stored.clear_tolerance());
        QVERIFY(!stored.read_tolerance().limits);
    }

    // Written and removed under the folder's lock: while another save holds
    // it, neither touches the file, and the caller may try again.
    void writing_and_clearing_wait_for_the_lock() {
        QTemporaryDir dir;
        StoredFiles stored(fs, dir.path());
        QVERIFY(!stored.write_tolerance(limits_of(u"20"_qs, u"H7"_qs)));
        const QByteArray before = read_bytes(tolerance_path(dir.path()));
        {
            // A second LockedDirectory on the same folder, opened for the records file, holds the
            // folder's lock for the rest of this block.
            LockedDirectory other(fs);
            QVERIFY(!other.open(dir.path(), StoredFile::records));
            const StorageStatus written = stored.write_tolerance(limits_of(u"20"_qs, u"g6"_qs));
            // in_use marks the lock as the cause, and file names the tolerance file the write was
            // for.
            QVERIFY(written && written->in_use);
            QCOMPARE(written->file, StoredFile::tolerance);
            const StorageStatus cleared = stored.clear_tolerance();
            QVERIFY(cleared && cleared->in_use);
            // Neither the refused write nor the refused clear changed the file.
            QCOMPARE(read_bytes(tolerance_path(dir.path())), before);
        }
        // Once other has gone out of scope, the same write succeeds, so the lock is held only for
        // the lifetime of that object.
        QVERIFY(!stored.write_tolerance(limits_of(u"20"_qs, u"g6"_qs)));
        QCOMPARE(*stored.read_tolerance().limits, limits_of(u"20"_qs, u"g6"_qs));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(ToleranceFileTest)
#include "tst_tolerance_file.moc"
