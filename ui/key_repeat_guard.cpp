// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/key_repeat_guard.h"

#include "platform/key_state.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace varnelo {

namespace {

// Keys that press buttons, accept or cancel message boxes.
bool acts(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

// Holding Space in a text box types spaces, as everywhere.
bool types_text(int key) {
    if (key != Qt::Key_Space)
        return false;
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
           qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}

} // namespace

KeyRepeatGuard::KeyRepeatGuard(KeyDownQuery key_down, QObject* parent)
    : QObject(parent), key_down_(std::move(key_down)) {}

bool KeyRepeatGuard::eventFilter(QObject* watched, QEvent* event) {
    // The window sees each key event once, before the widget with the focus.
    if (event->type() == QEvent::ApplicationDeactivate) {
        keys_.clear(); // keys let go elsewhere are never reported here
        return false;
    }
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!acts(key->key()))
        return false;
    KeyState& state = keys_[key->key()];
    // Where the window system can tell whether the key is down, it is asked
    // rather than the key's last press and release remembered here: a
    // release may go to no window of this program at all (a message box
    // closed by the press).
    const std::optional<bool> down_now =
        key_down_ ? key_down_(key->nativeScanCode()) : std::optional<bool>();
    bool repeat = key->isAutoRepeat();
    if (press) {
        repeat = repeat || state.released_at == key->timestamp() ||
                 (!down_now.has_value() && state.down);
        state.down = true;
    } else {
        repeat = repeat || down_now.value_or(false);
        state.down = repeat;
        state.released_at = key->timestamp();
    }
    return repeat && !types_text(key->key());
}

void guard_against_key_repeat() {
    auto* guard = new KeyRepeatGuard(&key_physically_down, qApp);
    qApp->installEventFilter(guard);
}

} // namespace varnelo
