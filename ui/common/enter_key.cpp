// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/enter_key.h"

#include <QKeyEvent>
#include <QPushButton>
#include <utility>

namespace varnelo {

// Only Return and Enter are followed; a push button handles its own press and release, and any
// other object's release is matched against the one object whose unrepeated press was recorded
// last.
EnterKey::Step EnterKey::follow(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease)
        return Step::other_event;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return Step::other_event;
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        // The button's own state is the press: down only if pressed here.
        if (!key->isAutoRepeat()) {
            if (press) {
                button->setDown(true);
            } else if (button->isDown()) {
                // Clicked only when the release finds the button down, so a release whose press
                // went elsewhere clicks nothing.
                button->setDown(false);
                button->click();
            }
        }
        return Step::on_button;
    }
    // A repeat, whether it comes as a press or a release, neither records nor clears the pressing
    // object.
    if (press || key->isAutoRepeat()) {
        if (press && !key->isAutoRepeat())
            pressed_in_ = watched;
        return Step::pressed;
    }
    // The record is cleared either way, so a second release without a new press is stray.
    return std::exchange(pressed_in_, nullptr) == watched ? Step::released_here
                                                          : Step::stray_release;
}

} // namespace varnelo
