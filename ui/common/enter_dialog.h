// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/common/enter_key.h"

#include <QDialog>

class QKeyEvent;

namespace varnelo {

// A dialog that takes Enter as EnterKey does, whichever of its controls has
// the focus, and does one thing when the key is let go where it was pressed:
// enter_released(). Enter on one of its buttons presses that button instead.
class EnterDialog : public QDialog {
    Q_OBJECT

  public:
    explicit EnterDialog(QWidget* parent) : QDialog(parent) {}

  protected:
    // Once the controls are built: Enter then reaches the dialog from each
    // that takes the focus (a line edit would keep the key's release).
    void follow_enter_on_controls();
    // A press not yet let go, as when the dialog comes up again, is
    // forgotten: its release does nothing.
    void forget_enter() { enter_.forget(); }
    virtual void enter_released() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    bool take_enter(QObject* watched, QKeyEvent* event);

    EnterKey enter_;
};

} // namespace varnelo
