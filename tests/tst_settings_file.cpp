// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/settings_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

// Reads a fixture kept as hex text and returns the decoded bytes. An unreadable file gives an
// empty array, which callers check, so a missing fixture fails the test instead of matching an
// empty file.
QByteArray fixture_hex(const char* name) {
    QFile file(QStringLiteral(FIXTURE_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // simplified() turns newlines and runs of whitespace into single spaces, and replace then
    // drops them, so the hex may be spread over several lines.
    return QByteArray::fromHex(file.readAll().simplified().replace(' ', ""));
}

// Values that mix padded numbers, half-width katakana, a wave dash, an exponent and an empty
// input, so that a write and a read back exercise the encoding and keep empty lines.
SettingsValues sample_values() {
    SettingsValues v;
    // Seven inputs plus mode, font size, decimal places and caption fill the first 11 lines; the
    // file as written holds 13, the last two being fixed text checked in written_values_read_back.
    v.inputs = {QStringLiteral(" 1.50 "), QStringLiteral("-2"),  QStringLiteral("測定ｱ"),
                QStringLiteral("〜3"),    QStringLiteral("1e3"), QString(),
                QStringLiteral("6")};
    v.mode = QStringLiteral("外径計測");
    // 15.75 is exact as a float, so the written text can be compared as "15.75" with no rounding.
    v.font_size = 15.75f;
    v.decimal_places = QStringLiteral("2");
    v.offset_caption = QStringLiteral("新x3y3座標非表示");
    return v;
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
  private slots:
    void default_file_is_byte_exact() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Success is an empty status, hence the negation; write_settings reports the same way
        // below.
        QVERIFY(!ensure_settings_file(fs, dir.path()));
        const QByteArray expected = fixture_hex("zofspcalc-default.hex");
        QVERIFY(!expected.isEmpty());
        QCOMPARE(read_bytes(settings_path(dir.path())), expected);
    }

    void existing_file_is_left_alone() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A file that already exists must not be overwritten, however short or unlike the default
        // it is.
        QVERIFY(write_bytes(settings_path(dir.path()), "mine"));
        QVERIFY(!ensure_settings_file(fs, dir.path()));
        QCOMPARE(read_bytes(settings_path(dir.path())), QByteArray("mine"));
    }

    void path_joins_directory_and_name() {
        // The space in the directory name is kept as it is, with no quoting or escaping added.
        QCOMPARE(settings_path(QStringLiteral("/opt/my tools")),
                 QStringLiteral("/opt/my tools/zofspcalc.ini"));
    }

    void written_values_read_back() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SettingsValues v = sample_values();
        QVERIFY(!write_settings(fs, dir.path(), v));
        const auto read = read_settings_lines(fs, dir.path());
        QVERIFY(!read.error);
        QCOMPARE(read.lines.size(), 13);
        // Code page 932 reads its wave dash back as the full-width tilde, as on Windows.
        QCOMPARE(read.lines[3], QStringLiteral("～3"));
        // Index 3 is left out because the wave dash comes back as a different character, which is
        // checked above.
        for (int i : {0, 1, 2, 4, 5, 6})
            QCOMPARE(read.lines[i], v.inputs[size_t(i)]);
        QCOMPARE(read.lines[settings_line::mode], v.mode);
        QCOMPARE(read.lines[settings_line::font_size], QStringLiteral("15.75"));
        QCOMPARE(read.lines[settings_line::decimal_places], v.decimal_places);
        QCOMPARE(read.lines[settings_line::offset_caption], v.offset_caption);
        QVERIFY(read.lines[11].endsWith(
            QStringLiteral("新x3y3座標表示非表示の順にﾃﾞｰﾀｰを記憶しています。")));
        QCOMPARE(read.lines[12], QStringLiteral("起動の際はこのﾃﾞｰﾀを読み込んで起動します。"));
    }

    // A settings file is a few hundred bytes; one of a mebibyte (1,048,576
    // bytes) is still read, one byte more is taken for damaged and the
    // defaults are used, the file left alone.
    void size_limit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("x1");
        QTest::newRow("exactly 1 MiB: read") << 1048576 << false << "7";
        QTest::newRow("1 MiB and one byte: defaults") << 1048577 << true << "";
    }
    void size_limit() {
        QFETCH(int, size);
        QFETCH(bool, damaged);
        QFETCH(QString, x1);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Builds a file of exactly `size` bytes. For 1048576 that is "7\r\n" (3 bytes), 1048571
        // spaces and a closing "\r\n" (2 bytes).
        QByteArray bytes = "7\r\n";
        bytes += QByteArray(size - bytes.size() - 2, ' ') + "\r\n";
        QCOMPARE(bytes.size(), size);
        QVERIFY(write_bytes(settings_path(dir.path()), bytes));
        const auto read = read_settings_lines(fs, dir.path());
        QVERIFY(!read.error);
        QCOMPARE(read.damaged, damaged);
        // value(0) gives an empty string when no lines were read, so the damaged row expects ""
        // instead of failing on an index.
        QCOMPARE(read.lines.value(0), x1);
        // Reading never shortens or rewrites a file, even one taken for damaged.
        QCOMPARE(read_bytes(settings_path(dir.path())).size(), size);
    }

    void written_file_is_code_page_932_with_cr_lf() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!write_settings(fs, dir.path(), sample_values()));
        const QByteArray bytes = read_bytes(settings_path(dir.path()));
        // The first 11 lines exactly as written, with the non-ASCII values given as their encoded
        // bytes in hex. The empty sixth input gives an empty line.
        QVERIFY(bytes.startsWith(" 1.50 \r\n-2\r\n" + QByteArray::fromHex("91aa92e8b1") + "\r\n" +
                                 QByteArray::fromHex("8160") + "3\r\n1e3\r\n\r\n6\r\n" +
                                 QByteArray::fromHex("8a4f8c618c7691aa") + "\r\n15.75\r\n2\r\n" +
                                 QByteArray::fromHex("9056783379338dc0955794f1955c8ea6") + "\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        // 13 CR LF pairs and 13 LF bytes in all mean that no LF appears without a CR before it.
        QCOMPARE(bytes.count("\r\n"), 13);
        QCOMPARE(bytes.count('\n'), 13);
    }

    // Bytes that Windows decodes but glibc does not, and the user-defined
    // area: a file holding them keeps them when it is written again.
    void windows_bytes_survive_read_and_write() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray odd("\x80\xa0\xfd\xfe\xff\xf0\x40");
        QVERIFY(write_bytes(settings_path(dir.path()), "1\r\n" + odd + "\r\n"));
        const auto read = read_settings_lines(fs, dir.path());
        QVERIFY(!read.error);
        QCOMPARE(read.lines.size(), 2);
        SettingsValues v = sample_values();
        // The line read from the odd bytes goes into the second input, which is written on the
        // second line, so the check looks for it right after " 1.50 ".
        v.inputs[1] = read.lines[1];
        QVERIFY(!write_settings(fs, dir.path(), v));
        QVERIFY(read_bytes(settings_path(dir.path())).startsWith(" 1.50 \r\n" + odd + "\r\n"));
    }

    void unrepresentable_characters_become_question_marks() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SettingsValues v = sample_values();
        // An emoji outside the basic plane and the euro sign each become a single '?', so the
        // emoji's surrogate pair does not give two.
        v.inputs[0] = QStringLiteral("a😀b€c");
        QVERIFY(!write_settings(fs, dir.path(), v));
        QVERIFY(read_bytes(settings_path(dir.path())).startsWith("a?b?c\r\n"));
    }

    void splits_lines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file has no lines") << QByteArray() << QStringList{};
        QTest::newRow("short file") << QByteArray("1\r\n2\r\n") << QStringList{"1", "2"};
        QTest::newRow("last line without ending") << QByteArray("1\r\n2") << QStringList{"1", "2"};
        QTest::newRow("lone LF stays in the line")
            << QByteArray("a\nb\r\nc\r\n") << QStringList{"a\nb", "c"};
        // A lone CR ends a line, unlike a lone LF.
        QTest::newRow("lone CR ends a line") << QByteArray("a\rb\r\n") << QStringList{"a", "b"};
        QTest::newRow("empty lines kept")
            << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
        // The lone CR ends "a", and the CR LF after it ends an empty second line.
        QTest::newRow("CR then CR LF") << QByteArray("a\r\r\n") << QStringList{"a", ""};
        QStringList many;
        QByteArray many_bytes;
        for (int i = 0; i < 20; ++i) {
            many << QString::number(i);
            many_bytes += QByteArray::number(i) + "\r\n";
        }
        // Reading has no limit of 13 lines: all 20 come back.
        QTest::newRow("more than thirteen lines") << many_bytes << many;
        // Each byte that cannot be decoded becomes U+FFFD and decoding goes on; the expected list
        // keeps the ASCII byte between them as '@'.
        QTest::newRow("invalid bytes decode without stopping")
            << QByteArray("\x85\x40\x81\r\nok\r\n")
            << QStringList{QStringLiteral("\uFFFD@\uFFFD"), "ok"};
    }
    void splits_lines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(write_bytes(settings_path(dir.path()), bytes));
        const auto read = read_settings_lines(fs, dir.path());
        QVERIFY(!read.error);
        QCOMPARE(read.lines, lines);
    }

    void full_disk_leaves_the_old_file() {
        // Skips where the platform cannot limit the size of a written file.
        SKIP_WITHOUT_FILE_SIZE_LIMIT();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray old = default_settings_content();
        QVERIFY(write_bytes(settings_path(dir.path()), old));
        const QString path = dir.path();
        // The save runs under a limit of 100 bytes, too few for the whole file. The lambda turns a
        // reported success into true, so *saved must be false.
        const auto saved = saved_under_file_size_limit(
            100, [&] { return !write_settings(fs, path, sample_values()); });
        QVERIFY(saved.has_value());
        QVERIFY2(!*saved, "a save that could not write every byte reported success");
        // The old file keeps its exact bytes, so the save must not have written over it in place.
        QCOMPARE(read_bytes(settings_path(dir.path())), old);
        // Only the lock and the settings file remain: the failed save leaves no temporary file
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList{QStringLiteral("varnelo.lock"), QStringLiteral("zofspcalc.ini")}));
    }
};

// Runs the tests under an application without a GUI.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settings_file.moc"
