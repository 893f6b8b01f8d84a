// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/input_box.h"

#include <QFocusEvent>

namespace varnelo {

bool focus_leaves_for_good(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

InputBox::InputBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setCursorPosition(0);
    // Typing changes the text only in a focused box; any other change is the
    // program's (or an assistive tool's) and shows the start.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus())
            setCursorPosition(0);
    });
}

void InputBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (focus_leaves_for_good(event->reason()))
        setCursorPosition(0);
}

} // namespace varnelo
