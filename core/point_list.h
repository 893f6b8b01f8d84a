// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace varnelo {

// One probed point: where the centre of the tip was.
struct ProbedPoint {
    double x = 0, y = 0;

    friend bool operator==(const ProbedPoint&, const ProbedPoint&) = default;
};

// A line of a point list that holds something but not a point.
struct PointRow {
    int line = 0; // counted from 1, blank lines included
    QString text; // as it stood, without its line end

    friend bool operator==(const PointRow&, const PointRow&) = default;
};

// How many unreadable lines a ParsedPoints names; the rest are counted.
constexpr std::size_t kept_unreadable_rows = 100;

// What a pasted or loaded point list holds. Every line is accounted for: it is
// blank, the header, a point, or unreadable.
struct ParsedPoints {
    std::vector<ProbedPoint> points;
    std::vector<int> lines;           // the source line of each point, counted from 1
    std::vector<PointRow> unreadable; // the first kept_unreadable_rows of them
    std::size_t unreadable_count = 0; // all of them
    bool header_skipped = false;
    // Some number was written with a decimal comma between tabs or
    // semicolons ("7,5;2,25") and read with it.
    bool decimal_commas_read = false;
};

// Reads a list of points as a spreadsheet or a probe's log gives it: one point
// a line, X then Y, separated by a tab, a comma, a semicolon (full-width
// forms included) or spaces; CR LF, LF or CR line ends. The numbers follow
// the window's numeric-text rule, full-width digits included. Between tabs
// or semicolons a number may have a decimal comma ("7,5\t2,25"). A line
// "7,5" (two whole numbers split by a comma) is unreadable unless another
// comma-separated line of the list shows a decimal point ("1.5,2"): it could
// be X 7, Y 5 or the one value 7.5. The first line
// that is not blank is skipped as a header when none of its fields is a
// number ("X,Y", "x [mm]\ty [mm]"); any later line, and a first line with a
// number in it, is either a point or unreadable.
ParsedPoints parse_point_list(QStringView text);

// The operator's message for the rows that could not be read, naming each
// by its line number and text (the first few when there are many).
// Each line is shown as shown_line() gives it. A line with a comma among them
// adds decimal_point_hint().
// `count` is the number of such rows when `rows` holds only the first ones.
QString unreadable_rows_message(const std::vector<PointRow>& rows, std::size_t count = 0);

// parse_point_list for a list read in pieces, too large to hold as text
// (ten million points): every piece first through shows_comma_columns, then
// through read in order. A piece ends at a line end (the last may not); the
// lines are numbered across the pieces.
class PointListReader {
  public:
    // Whether a comma-separated line among `text`'s shows a decimal point:
    // then "7,5" in the list is X 7, Y 5.
    static bool shows_comma_columns(QStringView text);

    explicit PointListReader(bool commas_separate) : commas_separate_(commas_separate) {}
    void read(QStringView text);
    ParsedPoints take() { return std::move(parsed_); }

  private:
    void read_line(QStringView line);
    void note_unreadable(QStringView line);

    ParsedPoints parsed_;
    bool commas_separate_;
    bool seen_content_ = false;
    int line_number_ = 0;
};

// A line as a message shows it: control and format characters written as
// \xNN or \uNNNN (a terminal's escape sequences do not act), at most 80
// characters, then "…".
QString shown_line(const QString& text);

// Use "." as the decimal point; how a list with decimal commas can be read.
QString decimal_point_hint();

// Says that decimal commas were read (ParsedPoints::decimal_commas_read).
QString decimal_commas_note();

} // namespace varnelo
