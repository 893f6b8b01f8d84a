// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/multipoint/point_table.h"

#include "ui/multipoint/multi_point_fit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

namespace varnelo {

PointTable::PointTable(QWidget* parent) : QTableWidget(0, 2, parent) {
    setObjectName(QStringLiteral("PointTable"));
    setAccessibleName(QStringLiteral("測定点の一覧"));
    setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab moves on to the dialog's next control, not through every cell.
    setTabKeyNavigation(false);
    keep_one_empty_row();
    connect(this, &QTableWidget::itemChanged, this, [this] {
        keep_one_empty_row();
        emit rows_changed();
    });
}

QString PointTable::cell(int row, int column) const {
    const QTableWidgetItem* found = item(row, column);
    return found ? found->text() : QString();
}

QList<PointRowText> PointTable::rows() const {
    QList<PointRowText> list;
    for (int row = 0; row + 1 < rowCount(); ++row)
        list << PointRowText{cell(row, 0), cell(row, 1)};
    return list;
}

void PointTable::set_rows(const QList<PointRowText>& rows) {
    {
        const QSignalBlocker quiet(this);
        setRowCount(0);
    }
    // put_rows tells of the change, with the table's notices on again.
    put_rows(0, rows);
}

void PointTable::put_rows(int first, const QList<PointRowText>& rows) {
    {
        const QSignalBlocker quiet(this);
        setRowCount(std::max(rowCount(), first + int(rows.size())));
        for (int i = 0; i < rows.size(); ++i) {
            setItem(first + i, 0, new QTableWidgetItem(rows[i].x));
            setItem(first + i, 1, new QTableWidgetItem(rows[i].y));
        }
        keep_one_empty_row();
    }
    emit rows_changed();
}

void PointTable::keep_one_empty_row() {
    // Trailing empty rows beyond one go; a last row with text gets a new
    // empty one after it.
    const QSignalBlocker quiet(this);
    auto empty = [this](int row) { return cell(row, 0).isEmpty() && cell(row, 1).isEmpty(); };
    while (rowCount() > 1 && empty(rowCount() - 1) && empty(rowCount() - 2))
        removeRow(rowCount() - 1);
    if (rowCount() == 0 || !empty(rowCount() - 1))
        insertRow(rowCount());
}

void PointTable::paste_text(const QString& text) {
    const PastedRows pasted = read_pasted_rows(text);
    // One line that is not a point (a single value, say) goes into the
    // current cell, as a paste into any box would.
    const QString trimmed = text.trimmed();
    // An empty clipboard changes nothing.
    if (trimmed.isEmpty())
        return;
    const bool one_line = !trimmed.contains(u'\n') && !trimmed.contains(u'\r');
    if (one_line && pasted.rows.isEmpty()) {
        if (currentRow() >= 0 && currentColumn() >= 0) {
            setItem(currentRow(), currentColumn(), new QTableWidgetItem(trimmed));
            keep_one_empty_row();
            emit rows_changed();
        }
        return;
    }
    int first = std::max(0, currentRow());
    if (!pasted.rows.isEmpty()) {
        // The table's points and the row after the last of them.
        int in_table = 0, after_last = 0;
        const QList<PointRowText> held = rows();
        for (int row = 0; row < held.size(); ++row) {
            if (!held[row].x.trimmed().isEmpty() || !held[row].y.trimmed().isEmpty()) {
                ++in_table;
                after_last = row + 1;
            }
        }
        if (pasted.rows.size() > 1 && in_table > 0) {
            const PasteChoice choice = paste_question_
                                           ? paste_question_(in_table, int(pasted.rows.size()))
                                           : PasteChoice::replace;
            if (choice == PasteChoice::cancel)
                return;
            if (choice == PasteChoice::replace) {
                first = 0;
                set_rows(pasted.rows);
            } else {
                first = after_last;
                put_rows(first, pasted.rows);
            }
        } else {
            put_rows(first, pasted.rows);
        }
        setCurrentCell(first, 0);
    }
    if (!pasted.skipped_message.isEmpty())
        emit paste_skipped(pasted.skipped_message);
    else if (!pasted.note.isEmpty())
        emit paste_noted(pasted.note);
}

void PointTable::remove_selected_rows() {
    QList<int> doomed;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        doomed << index.row();
    if (doomed.isEmpty() && currentRow() >= 0)
        doomed << currentRow();
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    {
        const QSignalBlocker quiet(this);
        for (int row : doomed)
            removeRow(row);
        keep_one_empty_row();
    }
    emit rows_changed();
}

void PointTable::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && state() != QAbstractItemView::EditingState) {
        paste_text(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Delete) && state() != QAbstractItemView::EditingState) {
        {
            const QSignalBlocker quiet(this);
            for (QTableWidgetItem* selected : selectedItems())
                selected->setText({});
            keep_one_empty_row();
        }
        // Told once the table's notices are on again: a notice sent while
        // they are off reaches no one, and the results of the old list
        // would stay beside the emptied one.
        emit rows_changed();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void PointTable::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* paste = menu.addAction(QStringLiteral("貼り付け(&P)"));
    paste->setShortcut(QKeySequence::Paste);
    QAction* remove = menu.addAction(QStringLiteral("選択した行を削除(&D)"));
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == paste)
        paste_text(QApplication::clipboard()->text());
    else if (chosen == remove)
        remove_selected_rows();
}

} // namespace varnelo
