// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/multipoint/multi_point_fit.h"

#include <QStringList>
#include <QTableWidget>
#include <functional>

namespace varnelo {

// What to do with a list pasted into a table that holds points already.
enum class PasteChoice { replace, append, cancel };

// The table of probed points: X and Y per row, numbered from 1, kept as
// typed. There is always one empty row at the end to type the next point
// into. Pasting a list of points (from a spreadsheet or a probe's log) into
// an empty table fills it from the current row down; into a table that holds
// points already, the paste question decides whether it replaces them or
// goes after the last of them (never a list mixed with the older rows
// below it). One point pastes into the current row, a single value into the
// current cell, as usual.
class PointTable final : public QTableWidget {
    Q_OBJECT
  public:
    // Asked with the number of points in the table and pasted.
    using PasteQuestion = std::function<PasteChoice(int in_table, int pasted)>;

    explicit PointTable(QWidget* parent = nullptr);
    // Without a question, a pasted list replaces the table's.
    void set_paste_question(PasteQuestion question) { paste_question_ = std::move(question); }

    // Every row but the empty last one.
    QList<PointRowText> rows() const;
    void set_rows(const QList<PointRowText>& rows);
    // Writes `rows` from row `first` down, over what was there, adding rows
    // as needed.
    void put_rows(int first, const QList<PointRowText>& rows);
    void paste_text(const QString& text);
    void remove_selected_rows();

  signals:
    // What a paste left out: each line that could not be read, named with
    // its number in the pasted text and its text.
    void paste_skipped(const QString& message);
    // How a paste was read, when the operator should know (decimal commas).
    void paste_noted(const QString& note);
    void rows_changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QString cell(int row, int column) const;
    void keep_one_empty_row();

    PasteQuestion paste_question_;
};

} // namespace varnelo
