// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "core/point_list.h"

#include "core/numeric_text.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace varnelo {

namespace {

bool is_comma(QChar c) {
    return c == u',' || c == u'\uFF0C';
}

// Tab and semicolon (full-width too): between them a comma can only be a
// decimal comma.
bool is_column_mark(QChar c) {
    return c == u'\t' || c == u';' || c == u'\uFF1B';
}

bool is_decimal_point(QChar c) {
    return c == u'.' || c == u'\uFF0E';
}

// The fields of one line, split at `is_separator`: an empty cell between
// two stays a field and makes the row unreadable; trailing empty cells (a
// spreadsheet's unused columns) are no data and go.
template <class Separator>
QList<QStringView> split_fields(QStringView line, Separator is_separator) {
    QList<QStringView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || is_separator(line[i])) {
            fields.append(line.sliced(start, i - start).trimmed());
            start = i + 1;
        }
    }
    while (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

// How a line separates its columns.
enum class Columns { marks, commas, spaces };

Columns columns_of(QStringView line) {
    bool comma = false;
    for (QChar c : line) {
        if (is_column_mark(c))
            return Columns::marks;
        comma = comma || is_comma(c);
    }
    return comma ? Columns::commas : Columns::spaces;
}

// The fields of one line. A line with a tab or a semicolon is split at each
// of them; else a line with a comma at each comma; else at runs of spaces.
QList<QStringView> fields_of(QStringView line, Columns columns) {
    if (columns == Columns::marks)
        return split_fields(line, is_column_mark);
    if (columns == Columns::commas)
        return split_fields(line, is_comma);
    QList<QStringView> fields;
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

// A field between tabs or semicolons with one comma and no decimal point
// ("7,5"): the comma is its decimal point. Nothing when the field is no such
// number.
std::optional<QString> with_decimal_comma(QStringView field) {
    if (field.count(u',') + field.count(u'\uFF0C') != 1)
        return std::nullopt;
    for (QChar c : field) {
        if (is_decimal_point(c))
            return std::nullopt;
    }
    QString text = field.toString();
    for (QChar& c : text) {
        if (is_comma(c))
            c = u'.';
    }
    return text;
}

// Whether a field is a whole number as digits alone ("7", "-12", "５"):
// "7,5" split at its comma gives two of them.
bool is_plain_whole_number(QStringView field) {
    if (!parse_numeric_text(field))
        return false;
    for (QChar c : field) {
        if (is_decimal_point(c) || c == u'e' || c == u'E' || c == u'\uFF45' || c == u'\uFF25')
            return false;
    }
    return true;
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
// Calls `each` with every line in turn, held nowhere: a list of ten million
// lines would be a memory of its own.
template <class Each> void for_each_line(QStringView text, Each each) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            each(text.sliced(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        each(text.sliced(start));
}

} // namespace

bool PointListReader::shows_comma_columns(QStringView text) {
    bool shown = false;
    for_each_line(text, [&shown](QStringView line) {
        if (shown || columns_of(line) != Columns::commas)
            return;
        for (QChar c : line)
            shown = shown || is_decimal_point(c);
    });
    return shown;
}

void PointListReader::read(QStringView text) {
    for_each_line(text, [this](QStringView line) { read_line(line); });
}

void PointListReader::note_unreadable(QStringView line) {
    // A binary file may be millions of unreadable lines: the first ones are
    // kept to be named, the rest counted.
    ++parsed_.unreadable_count;
    if (parsed_.unreadable.size() < kept_unreadable_rows)
        parsed_.unreadable.push_back({line_number_, line.toString()});
}

void PointListReader::read_line(QStringView line) {
    ++line_number_;
    if (line.trimmed().isEmpty())
        return;
    const Columns columns = columns_of(line);
    QList<QStringView> fields = fields_of(line, columns);
    const bool first = !seen_content_;
    seen_content_ = true;
    // Decimal commas between tabs or semicolons are read as such.
    QStringList comma_read;
    comma_read.reserve(fields.size());
    if (columns == Columns::marks) {
        for (QStringView& field : fields) {
            if (parse_numeric_text(field))
                continue;
            if (auto decimal = with_decimal_comma(field)) {
                comma_read << *decimal;
                field = comma_read.last();
            }
        }
    }
    const bool ambiguous = columns == Columns::commas && !commas_separate_ && fields.size() == 2 &&
                           is_plain_whole_number(fields[0]) && is_plain_whole_number(fields[1]);
    if (ambiguous) {
        note_unreadable(line);
    } else if (const auto point = point_of(fields)) {
        parsed_.points.push_back(*point);
        parsed_.lines.push_back(line_number_);
        parsed_.decimal_commas_read = parsed_.decimal_commas_read || !comma_read.isEmpty();
    } else if (first && !has_number(fields)) {
        parsed_.header_skipped = true;
    } else {
        note_unreadable(line);
    }
}

ParsedPoints parse_point_list(QStringView text) {
    // "7,5" is X 7, Y 5 in a comma-separated list, and 7.5 where the comma
    // is the decimal point. Only a list that shows a decimal point in a
    // comma-separated line ("1.5,2") says which; in any other list such a
    // line is refused, not guessed.
    PointListReader reader(PointListReader::shows_comma_columns(text));
    reader.read(text);
    return reader.take();
}

QString decimal_point_hint() {
    return QStringLiteral("小数点には「.」を使ってください。「7,5」のような行は X 7、Y 5 とも "
                          "7.5 とも読めるため、読みません。X と Y を分けるのなら、タブか空白で"
                          "区切るか、小数点を付けてください（7.0,5）。小数点に「,」を使う一覧は、"
                          "列をタブか「;」で区切れば読めます。");
}

QString decimal_commas_note() {
    return QStringLiteral("タブか「;」で区切られた列の「,」を小数点として読みました。");
}

QString shown_line(const QString& text) {
    // Enough of a line to find it; a binary file may be one line of
    // megabytes.
    constexpr qsizetype shown_characters = 80;
    QString shown;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (characters == shown_characters) {
            shown += QStringLiteral("…");
            break;
        }
        const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : char32_t(text[i].unicode());
        const qsizetype units = c > 0xFFFF ? 2 : 1;
        const auto category = QChar::category(c);
        // Control characters (an escape sequence would act on the terminal)
        // and invisible format characters (a right-to-left override) are
        // written out; a tab stays.
        if (c != u'\t' && (category == QChar::Other_Control || category == QChar::Other_Format ||
                           category == QChar::Other_Surrogate)) {
            shown += c <= 0xFF ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                               : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        } else {
            shown += text.mid(i, units);
        }
        i += units - 1;
        ++characters;
    }
    return shown;
}

QString unreadable_rows_message(const std::vector<PointRow>& rows, std::size_t count) {
    count = std::max(count, rows.size());
    // Enough to find the trouble; a whole file of foreign text need not be
    // echoed back.
    constexpr std::size_t shown = 5;
    QString message = QStringLiteral("読み取れない行があります（X と Y の2つの数値が必要です）:");
    for (std::size_t i = 0; i < rows.size() && i < shown; ++i)
        message += QStringLiteral("\n%1 行目: %2")
                       .arg(QString::number(rows[i].line), shown_line(rows[i].text));
    if (count > shown)
        message += QStringLiteral("\nほか %1 行").arg(count - shown);
    bool comma = false;
    for (const PointRow& row : rows)
        comma = comma || row.text.contains(u',') || row.text.contains(u'\uFF0C');
    if (comma)
        message += QStringLiteral("\n\n") + decimal_point_hint();
    return message;
}

} // namespace varnelo
