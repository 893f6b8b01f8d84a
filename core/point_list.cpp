// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/point_list.h"

#include "core/numeric_text.h"

#include <QStringList>

#include <optional>

namespace varnelo {

namespace {

bool is_column_separator(QChar c) {
    // Tab, comma and semicolon, and the full-width comma and semicolon an
    // input method types. The full-width point stays a decimal point.
    return c == u'\t' || c == u',' || c == u';' || c == u'\uFF0C' || c == u'\uFF1B';
}

// The fields of one line. A line with a tab, comma or semicolon is split at
// each of them, so an empty cell between two stays a field and makes the row
// unreadable; trailing empty cells (a spreadsheet's unused columns) are no
// data and go. A line without them is split at runs of spaces.
QList<QStringView> fields_of(QStringView line) {
    QList<QStringView> fields;
    bool has_separator = false;
    for (QChar c : line)
        has_separator = has_separator || is_column_separator(c);
    if (has_separator) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i == line.size() || is_column_separator(line[i])) {
                fields.append(line.sliced(start, i - start).trimmed());
                start = i + 1;
            }
        }
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        return fields;
    }
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        if (i > start)
            fields.append(line.sliced(start, i - start));
    }
    return fields;
}

std::optional<ProbedPoint> point_of(const QList<QStringView>& fields) {
    if (fields.size() != 2)
        return std::nullopt;
    const auto x = parse_numeric_text(fields[0]);
    const auto y = parse_numeric_text(fields[1]);
    if (!x || !y)
        return std::nullopt;
    return ProbedPoint{*x, *y};
}

bool has_number(const QList<QStringView>& fields) {
    for (QStringView field : fields) {
        if (parse_numeric_text(field))
            return true;
    }
    return false;
}

// Splits at CR LF, LF or a lone CR.
QList<QStringView> lines_of(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(text.sliced(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

} // namespace

ParsedPoints parse_point_list(QStringView text) {
    ParsedPoints parsed;
    bool seen_content = false;
    int line_number = 0;
    for (QStringView line : lines_of(text)) {
        ++line_number;
        if (line.trimmed().isEmpty())
            continue;
        const QList<QStringView> fields = fields_of(line);
        const bool first = !seen_content;
        seen_content = true;
        if (const auto point = point_of(fields)) {
            parsed.points.push_back(*point);
            parsed.lines.push_back(line_number);
        } else if (first && !has_number(fields)) {
            parsed.header_skipped = true;
        } else {
            parsed.unreadable.push_back({line_number, line.toString()});
        }
    }
    return parsed;
}

QString unreadable_rows_message(const std::vector<PointRow>& rows) {
    // Enough to find the trouble; a whole file of foreign text need not be
    // echoed back.
    constexpr std::size_t shown = 5;
    QString message = QStringLiteral("読み取れない行があります（X と Y の2つの数値が必要です）:");
    for (std::size_t i = 0; i < rows.size() && i < shown; ++i)
        message += QStringLiteral("\n%1 行目: %2").arg(QString::number(rows[i].line), rows[i].text);
    if (rows.size() > shown)
        message += QStringLiteral("\nほか %1 行").arg(rows.size() - shown);
    return message;
}

} // namespace varnelo
