// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/cp932_codec.h"

#include <QFile>
#include <QTest>
#include <array>
#include <memory>

using namespace varnelo;

namespace {

// Code page 932 as fixtures/cp932-table.txt gives it (see the generator
// beside it): what each byte sequence decodes to, and what each character of
// the Basic Multilingual Plane encodes to.
class ExpectedTable {
  public:
    // Marks a byte or byte pair that the table does not decode.
    static constexpr int none = -1;

    // Every slot is reset to none before reading. Lines with other than three space-separated
    // fields, or starting with '#', are skipped. The key is hexadecimal. Returns false if the file
    // cannot be opened, and also when 7000 or fewer sequences were decoded, such as from a
    // cut-short fixture.
    bool load(const QString& path) {
        singles_.fill(none);
        for (auto& row : pairs_)
            row.fill(none);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QHash<int, QByteArray> preferred;
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
            if (fields.size() != 3 || fields[0].startsWith('#'))
                continue;
            // For a "d" line the key is the lead byte, or 0 for the single-byte row. For "p" and
            // "o" lines it is the character.
            const int key = fields[1].toInt(nullptr, 16);
            if (fields[0] == "d")
                load_decode_row(key, fields[2]);
            else if (fields[0] == "p")
                preferred.insert(key, QByteArray::fromHex(fields[2]));
            else if (fields[0] == "o")
                encodings_[size_t(key)] = QByteArray::fromHex(fields[2]);
        }
        // The "p" lines are applied after the whole file has been read, so they override the
        // first-seen encoding whatever their place in the file.
        for (const auto& [key, bytes] : preferred.asKeyValueRange())
            encodings_[size_t(key)] = bytes;
        return decoded_count_ > 7000;
    }

    // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC, and only these start a two-byte sequence.
    bool is_lead(int byte) const {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
    int single(int byte) const { return singles_[size_t(byte)]; }
    int pair(int lead, int trail) const { return pairs_[size_t(lead)][size_t(trail)]; }
    // "?" for a character the code page does not hold.
    QByteArray encoding(int character) const {
        const QByteArray& bytes = encodings_[size_t(character)];
        // An empty slot means no byte sequence for the character, which is also how a lone
        // surrogate code unit comes out.
        return bytes.isEmpty() ? QByteArray("?") : bytes;
    }

  private:
    // A row is a run of four-hex-digit groups, one for each byte value, with "----" where no
    // character exists. The single-byte row starts at 0x00 and lead rows at trail byte 0x40, so
    // for lead 0x88 the group at i = 8 is trail 0x40 + 2 = 0x42.
    void load_decode_row(int lead, const QByteArray& row) {
        const int first = lead == 0 ? 0x00 : 0x40;
        for (qsizetype i = 0; i + 4 <= row.size(); i += 4) {
            if (row.mid(i, 4) == "----")
                continue;
            const int character = row.mid(i, 4).toInt(nullptr, 16);
            const int byte = first + int(i / 4);
            QByteArray bytes;
            if (lead == 0) {
                singles_[size_t(byte)] = character;
                bytes.append(char(byte));
            } else {
                pairs_[size_t(lead)][size_t(byte)] = character;
                bytes.append(char(lead)).append(char(byte));
            }
            // Characters with several decodings are settled by the "p" lines.
            if (encodings_[size_t(character)].isEmpty())
                encodings_[size_t(character)] = bytes;
            // Counts every decodable sequence, singles and pairs alike; load uses the count to
            // judge that the fixture is complete.
            ++decoded_count_;
        }
    }

    std::array<int, 256> singles_;
    // Indexed [lead][trail] with all 256 trails, so a pair's character is a direct lookup.
    std::array<std::array<int, 256>, 256> pairs_;
    // Indexed by UTF-16 code unit, so it covers the whole Basic Multilingual Plane.
    std::array<QByteArray, 0x10000> encodings_;
    int decoded_count_ = 0;
};

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

QString code_points(const QString& text) {
    QStringList out;
    for (QChar c : text)
        out << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return out.join(u' ');
}

// Fails with the first few of `mismatches`.
#define VERIFY_NO_MISMATCH(mismatches)                                                             \
    QVERIFY2((mismatches).isEmpty(), qPrintable(QString::number((mismatches).size()) +             \
                                                QStringLiteral(" differ, first: ") +               \
                                                QStringList((mismatches).mid(0, 8)).join(u"; ")))

} // namespace

class Cp932CodecTest : public QObject {
    Q_OBJECT
    // On the heap: it is larger than a thread's stack on Windows.
    std::unique_ptr<ExpectedTable> table_storage = std::make_unique<ExpectedTable>();
    // table_storage is declared before this member, so it is constructed first and the reference
    // binds to a live table.
    ExpectedTable& table = *table_storage;

  private slots:
    void initTestCase() {
        QVERIFY2(table.load(QStringLiteral(":/cp932-table.txt")), "the table fixture is missing");
        // The codec reports an optional message, and an empty one means it is ready to use.
        QVERIFY2(!cp932_codec_problem(), qPrintable(cp932_codec_problem().value_or(QString())));
    }

    void every_bmp_character_encodes_as_the_table_says() {
        QStringList mismatches;
        // Each code unit is encoded alone, surrogates included, which the table leaves empty and
        // so expects as "?".
        for (int c = 0; c < 0x10000; ++c) {
            const QChar ch{char16_t(c)};
            const QByteArray expected = table.encoding(c);
            const QByteArray actual = encode_cp932(QStringView(&ch, 1));
            if (actual != expected)
                mismatches << QStringLiteral("U+%1 gave %2, expected %3")
                                  .arg(c, 4, 16, QLatin1Char('0'))
                                  .arg(hex(actual), hex(expected));
        }
        VERIFY_NO_MISMATCH(mismatches);
    }

    // The same characters in one text: refused characters in between do not
    // disturb their neighbours.
    void whole_plane_encodes_in_one_piece() {
        QString text;
        QByteArray expected;
        for (int c = 0; c < 0x10000; ++c) {
            // Surrogates are skipped because a high one followed by a low one would form a pair,
            // which encodes as a single "?" and shifts the expected bytes.
            if (QChar::isSurrogate(char32_t(c)))
                continue;
            text.append(QChar{char16_t(c)});
            expected.append(table.encoding(c));
        }
        const QByteArray actual = encode_cp932(text);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
    }

    void characters_beyond_the_bmp_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // A surrogate pair counts as one character and so gives one "?", not two.
        QTest::newRow("pair is one question mark") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("two pairs") << QStringLiteral("😀𠀋") << QByteArray("??");
        QTest::newRow("lone high surrogate before a letter")
            << QString(QChar(0xD83D)) + u'x' << QByteArray("?x");
        QTest::newRow("lone low surrogate after kanji")
            << QStringLiteral("計") + QChar(0xDE00) << QByteArray("\x8c\x76?");
        QTest::newRow("high surrogate at the end")
            << u'a' + QString(QChar(0xD83D)) << QByteArray("a?");
    }
    void characters_beyond_the_bmp() {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(encode_cp932(text), expected);
    }

    // Every single byte, and every lead byte with every following byte: a
    // sequence the table knows gives its character; a lead byte that does not
    // start one gives U+FFFD, and the byte after it is decoded on its own.
    void every_byte_pair_decodes_as_the_table_says() {
        QStringList mismatches;
        // A single byte decodes to its table character, or to U+FFFD when the table has none.
        auto alone = [&](int byte) -> QString {
            const int c = table.single(byte);
            return c == ExpectedTable::none ? QString(QChar::ReplacementCharacter)
                                            : QString(QChar{char16_t(c)});
        };
        auto check = [&](const QByteArray& bytes, const QString& expected) {
            const QString actual = decode_cp932(bytes);
            if (actual != expected)
                mismatches << hex(bytes) + QStringLiteral(" gave ") + code_points(actual) +
                                  QStringLiteral(", expected ") + code_points(expected);
        };
        for (int b = 0; b < 256; ++b)
            check(QByteArray(1, char(b)), alone(b));
        for (int lead = 0x81; lead < 256; ++lead) {
            if (!table.is_lead(lead))
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                const int c = table.pair(lead, trail);
                // For a pair the table lacks, the lead becomes U+FFFD and the trail is decoded
                // alone. For example, trail 0x41 gives U+FFFD followed by whatever 0x41 decodes to
                // by itself.
                check(QByteArray(1, char(lead)).append(char(trail)),
                      c == ExpectedTable::none ? QString(QChar::ReplacementCharacter) + alone(trail)
                                               : QString(QChar{char16_t(c)}));
            }
        }
        VERIFY_NO_MISMATCH(mismatches);
    }

    void whole_table_decodes_in_one_piece() {
        QByteArray bytes;
        QString expected;
        // Only mapped sequences are joined, in byte order, so no replacement characters appear.
        // The decoder must stay in step over every lead and trail boundary.
        for (int b = 0; b < 256; ++b) {
            if (table.single(b) != ExpectedTable::none) {
                bytes.append(char(b));
                expected.append(QChar{char16_t(table.single(b))});
            }
            for (int trail = 0; table.is_lead(b) && trail < 256; ++trail) {
                if (table.pair(b, trail) != ExpectedTable::none) {
                    bytes.append(char(b)).append(char(trail));
                    expected.append(QChar{char16_t(table.pair(b, trail))});
                }
            }
        }
        const QString actual = decode_cp932(bytes);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
    }

    // What Windows reads from a file it writes again unchanged.
    void decoded_text_encodes_to_the_same_bytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("single bytes only Windows decodes") << QByteArray("\x80\xa0\xfd\xfe\xff");
        QTest::newRow("half-width katakana and kanji")
            << QByteArray("\xc3\xde\xb0\xc0\x8c\x76\x91\xaa");
        QTest::newRow("NEC row 13 and IBM extensions")
            << QByteArray("\x87\x40\x87\x54\xfa\x40\xfa\x5c\xfc\x4b");
        QTest::newRow("user-defined area") << QByteArray("\xf0\x40\xf9\xfc");
        QTest::newRow("backslash and tilde") << QByteArray("\\~\x81\x5f\x81\x60");
    }
    void decoded_text_encodes_to_the_same_bytes() {
        QFETCH(QByteArray, bytes);
        // Decoding and then encoding must give back the very same bytes, which also holds for
        // characters the table decodes from several sequences.
        QCOMPARE(encode_cp932(decode_cp932(bytes)), bytes);
    }
};

QTEST_GUILESS_MAIN(Cp932CodecTest)
#include "tst_cp932_codec.moc"
