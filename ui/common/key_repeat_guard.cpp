// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/key_repeat_guard.h"

#include "platform/key_state.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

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

// Where a held key types, its repeats type as everywhere: Space in any text
// box, Enter in a multi-line one (a line break each).
bool types_text(int key) {
    QWidget* focus = QApplication::focusWidget();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
            return !plain->isReadOnly();
        if (auto* rich = qobject_cast<QTextEdit*>(focus))
            return !rich->isReadOnly();
        return false;
    }
    if (key != Qt::Key_Space)
        return false;
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
           qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}

} // namespace

KeyRepeatGuard::KeyRepeatGuard(KeyDownQuery key_down, bool repeats_marked, QObject* parent)
    : QObject(parent), key_down_(std::move(key_down)), repeats_marked_(repeats_marked) {}

bool KeyRepeatGuard::eventFilter(QObject* watched, QEvent* event) {
    // The window sees each key event once, before the widget with the focus.
    if (event->type() == QEvent::ApplicationDeactivate) {
        keys_.clear(); // keys let go elsewhere are never reported here
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched->isWindowType()) {
        notice_releases_unseen();
        return false;
    }
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!acts(key->key()))
        return false;
    // (A late release may open a window that takes keys of its own.)
    if (press)
        settle_release_in_doubt(keys_[key->key()], *key);
    KeyState& state = keys_[key->key()];
    // Where the window system can tell whether the key is down, it is asked
    // rather than the key's last press and release remembered here: a
    // release may go to no window of this program at all (a message box
    // closed by the press).
    const std::optional<bool> down_now =
        key_down_ ? key_down_({key->nativeScanCode(), key->nativeVirtualKey()})
                  : std::optional<bool>();
    bool repeat = key->isAutoRepeat();
    if (press) {
        // (Qt on Windows gives such a press as a repeat's release and press.)
        const bool after_release_unseen = std::exchange(state.let_go_unseen, false);
        repeat = !after_release_unseen && (repeat || repeats_release(state.released_at, *key) ||
                                           (!down_now.has_value() && state.down));
        state.down = true;
        if (!repeat) {
            state.pressed_in = watched;
            state.held = NativeKey{key->nativeScanCode(), key->nativeVirtualKey()};
        }
        return repeat && !types_text(key->key());
    }
    return on_release(watched, key, state, down_now);
}

bool KeyRepeatGuard::on_release(QObject* watched, const QKeyEvent* key, KeyState& state,
                                std::optional<bool> down_now) {
    state.released_at = key->timestamp();
    // Down again already: a repeat's release whose press has not come yet,
    // or the operator's, with the next press typed while the window was busy.
    if (!key->isAutoRepeat() && !delivering_late_ && down_now == std::optional<bool>(true)) {
        state.release_in_doubt.reset(key->clone());
        state.release_in_doubt_to = watched;
        state.down = true;
        return true;
    }
    state.release_in_doubt.reset();
    state.down = key->isAutoRepeat();
    if (state.down)
        return !types_text(key->key());
    // The operator let go: the release belongs to the window that took the
    // press, and to no other.
    state.held.reset();
    const bool pressed_here = state.pressed_in == watched;
    state.pressed_in = nullptr;
    return !pressed_here;
}

bool KeyRepeatGuard::repeats_release(std::optional<quint64> released_at,
                                     const QKeyEvent& press) const {
    // Where repeats come marked, an unmarked press at the release's moment
    // is a new one, read at once with it by a busy program.
    if (repeats_marked_)
        return press.isAutoRepeat();
    return released_at == press.timestamp();
}

void KeyRepeatGuard::settle_release_in_doubt(KeyState& state, const QKeyEvent& press) {
    const std::unique_ptr<QKeyEvent> release = std::move(state.release_in_doubt);
    if (!release || !state.release_in_doubt_to)
        return;
    if (repeats_release(release->timestamp(), press))
        return;
    delivering_late_ = true;
    QCoreApplication::sendEvent(state.release_in_doubt_to, release.get());
    delivering_late_ = false;
}

void KeyRepeatGuard::notice_releases_unseen() {
    if (!key_down_)
        return;
    for (auto& [key, state] : keys_) {
        if (state.held && key_down_(*state.held) == std::optional<bool>(false)) {
            state.let_go_unseen = true;
            state.held.reset();
            state.pressed_in = nullptr;
            state.down = false;
        }
    }
}

void guard_against_key_repeat() {
    auto* guard = new KeyRepeatGuard(&key_physically_down, repeats_always_marked(), qApp);
    qApp->installEventFilter(guard);
}

} // namespace varnelo
