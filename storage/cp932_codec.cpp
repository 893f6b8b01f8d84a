// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/cp932_codec.h"

#include "platform/cp932_system.h"

namespace varnelo {

namespace {

// Single bytes that Windows decodes but glibc (and Wine) reject. They decode
// and re-encode as Windows does, so a file holding them keeps them.
struct SingleByteCharacter {
    char byte;
    char16_t character;
};
constexpr SingleByteCharacter windows_single_bytes[] = {
    {'\x80', u'\u0080'}, {'\xA0', u'\uF8F0'}, {'\xFD', u'\uF8F1'},
    {'\xFE', u'\uF8F2'}, {'\xFF', u'\uF8F3'},
};

// Characters that Linux input methods produce where Windows has a look-alike:
// glibc stores them as that look-alike, Windows refuses them. Stored as glibc
// does on every system; they read back as the Windows characters.
struct OneWayMapping {
    char16_t character;
    const char* bytes;
};
constexpr OneWayMapping one_way_mappings[] = {
    {u'\u301C', "\x81\x60"}, // WAVE DASH as FULLWIDTH TILDE
    {u'\u2212', "\x81\x7C"}, // MINUS SIGN as FULLWIDTH HYPHEN-MINUS
    {u'\u2016', "\x81\x61"}, // DOUBLE VERTICAL LINE as PARALLEL TO
    {u'\u00A2', "\x81\x91"}, // CENT SIGN as FULLWIDTH CENT SIGN
    {u'\u00A3', "\x81\x92"}, // POUND SIGN as FULLWIDTH POUND SIGN
    {u'\u00AC', "\x81\xCA"}, // NOT SIGN as FULLWIDTH NOT SIGN
    {u'\u2014', "\x81\x5C"}, // EM DASH as HORIZONTAL BAR
    {u'\u00A5', "\x5C"},     // YEN SIGN as REVERSE SOLIDUS
    {u'\u203E', "\x7E"},     // OVERLINE as TILDE
};

// Encodes the character at the start of `rest`, which the system's converter
// refused; returns the code units consumed.
qsizetype encode_refused(QStringView rest, QByteArray& out) {
    const char16_t c = rest.front().unicode();
    for (const auto& m : one_way_mappings) {
        if (m.character == c) {
            out.append(m.bytes);
            return 1;
        }
    }
    for (const auto& s : windows_single_bytes) {
        if (s.character == c) {
            out.append(s.byte);
            return 1;
        }
    }
    out.append('?');
    // A character beyond the BMP is one character, one "?".
    return rest.size() > 1 && rest[0].isHighSurrogate() && rest[1].isLowSurrogate() ? 2 : 1;
}

} // namespace

QByteArray encode_cp932(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        pos += cp932_system::encode_prefix(text.sliced(pos), out);
        if (pos < text.size())
            pos += encode_refused(text.sliced(pos), out);
    }
    return out;
}

QString decode_cp932(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        pos += cp932_system::decode_prefix(bytes.sliced(pos), out);
        if (pos == bytes.size())
            break;
        // A byte the system refused: one of Windows's extra single bytes, or
        // not the start of any character (a lead byte without a valid trail
        // byte gives U+FFFD, and decoding goes on at that trail byte).
        QChar decoded = QChar::ReplacementCharacter;
        for (const auto& s : windows_single_bytes) {
            if (s.byte == bytes[pos])
                decoded = QChar(s.character);
        }
        out.append(decoded);
        ++pos;
    }
    return out;
}

std::optional<QString> cp932_codec_problem() {
    if (auto reason = cp932_system::unavailable_reason())
        return reason;
    // A converter that opens but does not know the table is no better.
    const QString sample = QStringLiteral("計測ﾃﾞｰﾀｰ〜");
    const QByteArray expected("\x8C\x76\x91\xAA\xC3\xDE\xB0\xC0\xB0\x81\x60");
    if (encode_cp932(sample) != expected || decode_cp932(expected) != QStringLiteral("計測ﾃﾞｰﾀｰ～"))
        return QStringLiteral("コードページ 932 の変換結果が正しくありません");
    return std::nullopt;
}

} // namespace varnelo
