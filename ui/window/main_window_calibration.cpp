// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The tip diameter's calibration on a ring gauge or a plug: a command of the
// tip-diameter box's context menu, also on a shortcut, that opens a dialog
// over the window and, on "適用", puts the effective diameter into the box.
#include "ui/window/main_window.h"

#include "core/tip_calibration.h"
#include "ui/calibration/tip_calibration_dialog.h"
#include "ui/controls/editable_list.h"
#include "ui/controls/input_box.h"
#include "ui/saving/save_runner.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace varnelo {

void Form1::add_tip_calibration() {
    auto* calibrate = new QAction(QStringLiteral("接触子直径の校正(&K)..."), this);
    calibrate->setObjectName(QStringLiteral("calibrate_tip"));
    // Not Ctrl+K: in an input box that deletes to the end of the line.
    calibrate->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    calibrate->setShortcutContext(Qt::WindowShortcut);
    addAction(calibrate);
    Text1[6]->add_menu_action(calibrate);
    connect(calibrate, &QAction::triggered, this, &Form1::open_tip_calibration);
}

void Form1::open_tip_calibration() {
    // A shortcut reaches its action even while a save waits for the lock
    // and the window takes no input.
    if (saves_.busy())
        return;
    if (!tip_calibration_) {
        tip_calibration_ = new TipCalibrationDialog(this);
        connect(tip_calibration_, &QDialog::accepted, this, &Form1::apply_tip_calibration);
    }
    if (tip_calibration_->isVisible())
        return;
    TipCalibrationInput in;
    in.window = read_inputs();
    tip_calibration_->set_window_values(in);
    // Modal to the window, without a nested event loop.
    tip_calibration_->open();
}

void Form1::apply_tip_calibration() {
    const std::optional<TipCalibration>& calibration = tip_calibration_->calibration();
    if (!calibration)
        return;
    const TipCalibrationInput in = tip_calibration_->input();
    Text1[6]->setText(calibration->effective_tip_text);
    // The gauge's own diameter, never a plug shown as a bore: the dialog
    // said that the mode follows the gauge.
    const QString mode = calibration_mode(in.gauge);
    if (Combo2->currentText() != mode)
        Combo2->set_text(mode);
    run_calculation();
    if (tip_calibration_->keep_record())
        save_record(calibration_report(in, *calibration));
}

} // namespace varnelo
