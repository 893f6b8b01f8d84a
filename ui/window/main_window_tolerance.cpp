// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The tolerance the diameter is judged against: a command of the diameter's
// context menu, also on a shortcut, that opens a dialog over the window;
// the verdict strip below the results while a tolerance is set; its line at
// the end of a saved record; and its file, read at start and written or
// removed when it is set or cleared. Without a tolerance the window is the
// designed one.
#include "ui/window/main_window.h"

#include "core/fit/three_point_spread.h"
#include "core/tolerance/tolerance_report.h"
#include "storage/stored_files.h"
#include "ui/common/message_presenter.h"
#include "ui/controls/editable_list.h"
#include "ui/controls/result_label.h"
#include "ui/saving/save_runner.h"
#include "ui/saving/storage_messages.h"
#include "ui/tolerance/tolerance_dialog.h"
#include "ui/tolerance/tolerance_strip.h"
#include "ui/window/control_table.h"

#include <QAction>
#include <QComboBox>

namespace varnelo {

void Form1::add_tolerance() {
    auto* set = new QAction(QStringLiteral("公差の設定(&T)..."), this);
    set->setObjectName(QStringLiteral("set_tolerance"));
    set->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    set->setShortcutContext(Qt::WindowShortcut);
    addAction(set);
    Label7->add_menu_action(set);
    connect(set, &QAction::triggered, this, &Form1::open_tolerance);
}

void Form1::open_tolerance() {
    // A shortcut reaches its action even while a save runs and the window
    // takes no input.
    if (saves_.busy())
        return;
    if (!tolerance_dialog_) {
        tolerance_dialog_ = new ToleranceDialog(messages_, this);
        connect(tolerance_dialog_, &QDialog::accepted, this, &Form1::apply_tolerance_choice);
    }
    if (tolerance_dialog_->isVisible())
        return;
    tolerance_dialog_->set_current(tolerance_);
    // Modal to the window, without a nested event loop.
    tolerance_dialog_->open();
}

void Form1::apply_tolerance_choice() {
    set_tolerance(tolerance_dialog_->chosen());
    store_tolerance();
}

void Form1::set_tolerance(const std::optional<ToleranceLimits>& limits) {
    tolerance_ = limits;
    if (limits && !tolerance_strip_) {
        tolerance_strip_ = new ToleranceStrip(this);
        tolerance_strip_->setGeometry(twips_to_pixels(tolerance_strip_twips));
        tolerance_strip_->show();
    } else if (!limits && tolerance_strip_) {
        delete tolerance_strip_;
        tolerance_strip_ = nullptr;
    }
    // Every control of the window below the strip's top moves down by its
    // height, and back to the designed place without it.
    const int shift = limits ? tolerance_strip_twips.height() : 0;
    for (const ControlDefinition& definition : control_table()) {
        if (definition.container != Container::on_window ||
            definition.twips.top() < tolerance_strip_twips.top())
            continue;
        findChild<QWidget*>(definition.name.toString(), Qt::FindDirectChildrenOnly)
            ->setGeometry(twips_to_pixels(definition.twips.translated(0, shift)));
    }
    resize(twips_to_pixels(form_twips.adjusted(0, 0, 0, shift)).size());
    show_verdict();
}

void Form1::store_tolerance() {
    // As the settings are saved: off the window's thread, under the
    // folder's lock, waited for a while when another save holds it.
    StoredFiles& stored = stored_;
    const std::optional<ToleranceLimits> limits = tolerance_;
    saves_.run(
        [&stored, limits](const CopyProgress&) {
            return limits ? stored.write_tolerance(*limits) : stored.clear_tolerance();
        },
        [this, cleared = !limits](const StorageStatus& failed) {
            if (failed)
                show_storage_error(cleared ? FileTask::clear_tolerance : FileTask::save_tolerance,
                                   *failed);
        });
}

void Form1::restore_tolerance() {
    if (stored_.dir().isEmpty())
        return;
    const ToleranceReadResult read = stored_.read_tolerance();
    // Told once, at start; the window goes on without a tolerance.
    if (read.error)
        show_storage_error(FileTask::read_tolerance, *read.error);
    else if (read.damaged)
        messages_.show_message(tolerance_damaged_message(stored_.tolerance_path()));
    if (read.limits)
        set_tolerance(read.limits);
}

QString Form1::shown_places() const {
    // The places D was last rounded to; before any result, the list's.
    return displayed_input_ ? displayed_input_->decimal_places : Combo1->currentText();
}

void Form1::show_verdict() {
    if (!tolerance_strip_ || !tolerance_)
        return;
    tolerance_strip_->show_view(view_tolerance(*tolerance_, Label7->text(), shown_places()),
                                displayed_input_ ? three_point_spread(*displayed_input_)
                                                 : std::nullopt);
}

QString Form1::report_with_tolerance(QString report) const {
    if (!tolerance_)
        return report;
    const QString places = shown_places();
    if (!report.isEmpty() && !report.endsWith(QStringLiteral("\r\n")))
        report += QStringLiteral("\r\n");
    return report + tolerance_record_line(*tolerance_, Label7->text(), places);
}

} // namespace varnelo
