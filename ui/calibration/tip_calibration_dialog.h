// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/tip_calibration.h"
#include "ui/common/enter_dialog.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace varnelo {

// Works out the contact tip's effective diameter from the window's three
// points probed on a ring gauge or a plug of certified diameter, and shows
// it beside the diameter in the tip box. "適用" accepts the dialog when the
// calibration can be applied (and a large change is confirmed); the window
// applies it. "キャンセル" and Esc reject it.
//
// Its controls' objectNames, for tests: gauge_ring, gauge_plug,
// gauge_diameter, traced, effective_tip, current_tip, difference, status,
// caution_confirmed, keep_record, apply, cancel.
class TipCalibrationDialog final : public EnterDialog {
    Q_OBJECT
  public:
    explicit TipCalibrationDialog(QWidget* parent);

    // Takes the window's points, tip diameter and decimal places. The gauge
    // stays as the operator last left it; the record box starts unticked.
    void set_window_values(const TipCalibrationInput& from_window);

    TipCalibrationInput input() const;
    // What "適用" applies; none while the inputs are refused.
    const std::optional<TipCalibration>& calibration() const { return calibration_; }
    bool keep_record() const;

  protected:
    // Enter presses "適用", or the button that has the focus, when the key
    // comes up: the window under the dialog never sees the key's release,
    // and a held key acts once.
    void enter_released() override;
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    void recalculate();
    void update_apply();
    // Grows the dialog, up to its screen, until the whole explanation and
    // reason show; what still does not fit scrolls, the reason into view.
    void fit_to_content();
    // Handles Enter reaching `watched`; false for every other key.

    TipCalibrationInput window_values_;
    std::optional<TipCalibration> calibration_;

    QLabel* points_[6]{};
    QRadioButton* ring_ = nullptr;
    QRadioButton* plug_ = nullptr;
    QLineEdit* gauge_diameter_ = nullptr;
    QLabel* traced_ = nullptr;
    QLabel* effective_tip_ = nullptr;
    QLabel* current_tip_ = nullptr;
    QLabel* difference_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* caution_confirmed_ = nullptr;
    QCheckBox* keep_record_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* results_ = nullptr;
};

} // namespace varnelo
