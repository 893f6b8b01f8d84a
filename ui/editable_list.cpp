// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/editable_list.h"

#include "ui/input_box.h"
#include "ui/input_limits.h"
#include "ui/list_accessibility.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace varnelo {

EditableList::EditableList(QWidget* parent) : QComboBox(parent) {
    install_list_accessibility();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // typed texts never join the list
    // An editable QComboBox treats a typed text that matches an entry as a
    // pick (by completion, or when typing ends with Enter or by leaving the
    // box) and reports it as activated. Only a pick from the list may run the
    // calculation, so both paths are cut.
    setCompleter(nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // As much as a settings line holds, like the input boxes.
    lineEdit()->setMaxLength(input_box_limit);
    // A wheel turn over the list must not give it the focus (and with it the
    // right to change the list).
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, &EditableList::follow_text);
}

void EditableList::set_text(const QString& text) {
    setEditText(text);
    follow_text();
    lineEdit()->setCursorPosition(0);
}

void EditableList::follow_text() {
    const QString text = currentText();
    const int entry = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry == currentIndex())
        return;
    if (entry >= 0) {
        setCurrentIndex(entry); // the text is the entry's: it stays as it is
        return;
    }
    // Leaving no entry current empties the text; put it back where it was.
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->setCursorPosition(cursor);
}

void EditableList::wheelEvent(QWheelEvent* event) {
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void EditableList::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (focus_leaves_for_good(event->reason()))
        lineEdit()->setCursorPosition(0);
}

} // namespace varnelo
