// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>
#include <QTableWidget>

namespace varnelo {

// One row of the point table: X and Y as typed.
struct PointRowText {
    QString x, y;
    bool operator==(const PointRowText&) const = default;
};

// The table of probed points: X and Y per row, numbered from 1, kept as
// typed. There is always one empty row at the end to type the next point
// into. Pasting text with several values (from a spreadsheet or a probe's
// log) fills rows from the current one down; a single value pastes into the
// current cell as usual.
class PointTable final : public QTableWidget {
    Q_OBJECT
  public:
    explicit PointTable(QWidget* parent = nullptr);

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
    void rows_changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QString cell(int row, int column) const;
    void keep_one_empty_row();
};

} // namespace varnelo
