// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// Code page 932 through the Windows API. Without best fit: a character that
// has no code of its own in the table is refused, not replaced by a
// look-alike, so what is stored does not depend on the Windows version.

#include "platform/cp932_system.h"

#include <windows.h>

namespace varnelo::cp932_system {

namespace {

constexpr UINT code_page = 932;
// Converted at once; a refusal inside a block is found character by character.
constexpr qsizetype block_size = 512;

// Encodes the first code unit of `text`; false when the table has no code
// of its own for it (half of a surrogate pair never has one).
bool encode_one(QStringView text, QByteArray& out) {
    char bytes[2];
    BOOL used_default = FALSE;
    const int n =
        WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(text.utf16()),
                            1, bytes, sizeof bytes, "?", &used_default);
    if (n <= 0 || used_default)
        return false;
    out.append(bytes, n);
    return true;
}

bool encode_block(QStringView block, QByteArray& out) {
    const auto* wide = reinterpret_cast<LPCWCH>(block.utf16());
    const int units = int(block.size());
    BOOL used_default = FALSE;
    const int n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, units, nullptr, 0, "?",
                                      &used_default);
    if (n <= 0 || used_default)
        return false;
    const qsizetype old = out.size();
    out.resize(old + n);
    WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, units, out.data() + old, n, "?",
                        nullptr);
    return true;
}

qsizetype character_length(QByteArrayView bytes, qsizetype pos) {
    return IsDBCSLeadByteEx(code_page, BYTE(bytes[pos])) ? 2 : 1;
}

bool decode_block(QByteArrayView block, QString& out) {
    const int size = int(block.size());
    const int n =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, block.data(), size, nullptr, 0);
    if (n <= 0)
        return false;
    const qsizetype old = out.size();
    out.resize(old + n);
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, block.data(), size,
                        reinterpret_cast<LPWSTR>(out.data() + old), n);
    return true;
}

} // namespace

qsizetype encode_prefix(QStringView text, QByteArray& out) {
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QStringView block = text.sliced(pos, qMin(block_size, text.size() - pos));
        if (encode_block(block, out)) {
            pos += block.size();
            continue;
        }
        for (qsizetype i = 0; i < block.size(); ++i, ++pos) {
            if (!encode_one(block.sliced(i), out))
                return pos;
        }
    }
    return pos;
}

qsizetype decode_prefix(QByteArrayView bytes, QString& out) {
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        // A block ends between two characters: a lead byte keeps its trail byte.
        qsizetype end = pos;
        while (end < bytes.size() && end - pos < block_size)
            end += character_length(bytes, end);
        end = qMin(end, bytes.size());
        if (decode_block(bytes.sliced(pos, end - pos), out)) {
            pos = end;
            continue;
        }
        while (pos < end) {
            const qsizetype length = character_length(bytes, pos);
            if (pos + length > bytes.size() || !decode_block(bytes.sliced(pos, length), out))
                return pos;
            pos += length;
        }
    }
    return pos;
}

std::optional<QString> unavailable_reason() {
    if (!IsValidCodePage(code_page))
        return QStringLiteral("この Windows にはコードページ 932 がありません");
    return std::nullopt;
}

} // namespace varnelo::cp932_system
