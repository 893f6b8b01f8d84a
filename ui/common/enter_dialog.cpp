// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/common/enter_dialog.h"

#include <QKeyEvent>

namespace varnelo {

void EnterDialog::follow_enter_on_controls() {
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus)
            control->installEventFilter(this);
    }
}

bool EnterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (take_enter(watched, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EnterDialog::keyPressEvent(QKeyEvent* event) {
    if (!take_enter(this, event))
        QDialog::keyPressEvent(event);
}

void EnterDialog::keyReleaseEvent(QKeyEvent* event) {
    if (!take_enter(this, event))
        QDialog::keyReleaseEvent(event);
}

bool EnterDialog::take_enter(QObject* watched, QKeyEvent* event) {
    const EnterKey::Step step = enter_.follow(watched, event);
    if (step == EnterKey::Step::other_event)
        return false;
    // Taken here, also where no button acts: a line edit would keep the
    // release to itself, and a default button would act on the press.
    event->accept();
    // A key that was already down when the dialog came up does nothing.
    if (step == EnterKey::Step::released_here)
        enter_released();
    return true;
}

} // namespace varnelo
