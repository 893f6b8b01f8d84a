// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>
#include <QList>

namespace varnelo {

// Splits stored text into lines on the raw bytes: a line ends at CR or at
// CR LF, a lone LF stays inside its line, and a last line without an ending
// still counts. Safe for code page 932, whose characters never contain the
// bytes CR or LF.
QList<QByteArrayView> split_text_lines(QByteArrayView bytes);

} // namespace varnelo
