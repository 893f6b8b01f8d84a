// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/input_box.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>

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

void InputBox::add_menu_action(QAction* action) {
    menu_actions_.append(action);
}

void InputBox::contextMenuEvent(QContextMenuEvent* event) {
    // As QLineEdit's own menu, with the added commands below its own.
    QMenu* menu = createStandardContextMenu();
    if (!menu_actions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(menu_actions_);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace varnelo
