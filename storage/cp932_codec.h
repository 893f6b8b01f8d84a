// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// Conversion between the program's texts and code page 932, the encoding of
// both stored files. One definition on every system: Windows's table, plus
// the one-way mappings that Linux input methods need (a typed "〜" is stored
// as 81 60, as Windows's own "～" is). The system's converter does the work
// (glibc's iconv, or the Windows API); the few characters in which the
// systems differ are settled here, so that a file written on one system is
// byte for byte what the other writes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace varnelo {

// Characters that code page 932 cannot represent become "?", as on Windows.
QByteArray encode_cp932(QStringView text);

// Bytes that are not valid code page 932 become U+FFFD, one for each byte
// that cannot start a character.
QString decode_cp932(QByteArrayView bytes);

// Why the system cannot convert code page 932 (a missing iconv module, say);
// empty when it can. Checked once at start, before any file is touched.
std::optional<QString> cp932_codec_problem();

} // namespace varnelo
