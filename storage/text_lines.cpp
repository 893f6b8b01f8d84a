// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/text_lines.h"

namespace varnelo {

// Example: "a\r\nb\rc\nd" gives "a", "b" and "c\nd". A trailing CR adds no empty line after it,
// because the loop stops at the end, and empty input gives no lines at all.
QList<QByteArrayView> split_text_lines(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = bytes.indexOf('\r', start);
        if (end < 0) {
            lines << bytes.sliced(start);
            break;
        }
        lines << bytes.sliced(start, end - start);
        start = end + 1;
        if (start < size && bytes[start] == '\n')
            ++start;
    }
    return lines;
}

} // namespace varnelo
