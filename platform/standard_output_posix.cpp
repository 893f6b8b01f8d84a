// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "platform/standard_output.h"

#include <QByteArray>
#include <cstdio>

namespace varnelo {

namespace {

// Empty text writes nothing but still depends on fflush succeeding.
bool write_stream(const QString& text, std::FILE* stream) {
    const QByteArray bytes = text.toUtf8();
    // Success needs fwrite to take every byte and fflush to succeed, so an error that appears only
    // when buffered data is flushed is still a failure.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) ==
               size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

} // namespace

bool write_standard_output(const QString& text) {
    return write_stream(text, stdout);
}

bool write_standard_error(const QString& text) {
    return write_stream(text, stderr);
}

} // namespace varnelo
