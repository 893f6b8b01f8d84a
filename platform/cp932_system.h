// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The system's own code page 932 converter, used by cp932_codec.cpp only.
// Each call converts from the start of its input up to the first character
// the system cannot convert, appends the result to `out` and returns how much
// of the input it consumed. cp932_codec.cpp deals with what is left there.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace varnelo::cp932_system {

// Consumed UTF-16 code units.
qsizetype encode_prefix(QStringView text, QByteArray& out);

// Consumed bytes.
qsizetype decode_prefix(QByteArrayView bytes, QString& out);

// Why the converter cannot be used; empty when it can.
std::optional<QString> unavailable_reason();

} // namespace varnelo::cp932_system
