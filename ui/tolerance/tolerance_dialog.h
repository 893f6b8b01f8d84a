// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/tolerance/tolerance_limits.h"
#include "ui/common/enter_dialog.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace varnelo {

class MessagePresenter;

// The nominal size and the tolerance that the window judges its diameter
// against. "設定" accepts the dialog with the limits read from the two
// boxes, or refuses them in a message box that gives read_tolerance's
// reason and leaves the dialog open on the box to mend; "公差を解除"
// accepts it with no tolerance (offered while one is set); "キャンセル" and
// Esc change nothing. The window applies what was accepted.
//
// Its controls' objectNames, for tests: nominal, tolerance, limits (the
// limits the boxes give, as typed), apply, clear, cancel.
class ToleranceDialog final : public EnterDialog {
    Q_OBJECT
  public:
    ToleranceDialog(MessagePresenter& messages, QWidget* parent);

    // Fills the boxes from the tolerance now set (empty boxes for none) and
    // offers to clear it when there is one.
    void set_current(const std::optional<ToleranceLimits>& current);
    // What the dialog was accepted with: the limits for "設定", none for
    // "公差を解除".
    const std::optional<ToleranceLimits>& chosen() const { return chosen_; }

  protected:
    // Enter presses "設定" when it comes up in a box, or the button that has
    // the focus, as Space does: once, however long it is held.
    void enter_released() override;

  private:
    void build();
    void show_limits();
    void apply();
    void clear();

    MessagePresenter& messages_;
    std::optional<ToleranceLimits> chosen_;
    QLineEdit* nominal_ = nullptr;
    QLineEdit* tolerance_ = nullptr;
    QLabel* limits_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace varnelo
