// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

// The window's commands that read or write the stored files: the start-up
// that restores the settings, the exit that saves them, the record's save and
// the record's viewer. The rest of the window is in main_window.cpp.
#include "ui/window/main_window.h"

#include "core/numeric_text.h"
#include "desktop/record_viewer.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "storage/stored_files.h"
#include "ui/common/message_presenter.h"
#include "ui/controls/editable_list.h"
#include "ui/controls/result_label.h"
#include "ui/saving/save_runner.h"
#include "ui/saving/storage_messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <cmath>
#include <memory>

namespace varnelo {

void Form1::Form_Load() {
    // Adding the first item would replace the design-time text; keep it.
    for (int i = 0; i <= 9; ++i)
        Combo1->addItem(QString::number(i));
    Combo1->set_text(QStringLiteral("4"));
    Combo2->addItem(inner_diameter_mode());
    Combo2->addItem(outer_diameter_mode());
    Combo2->set_text(inner_diameter_mode());

    // While the earlier settings file is still to be carried over into the
    // per-user folder, no default file is made in its place: the next start
    // tries the copy again.
    if (stored_.settings_still_to_carry_over()) {
        restore_settings(/*from_file=*/false);
        Text1[0]->setFocus();
        emit loaded();
        return;
    }
    // Creating a missing settings file needs the lock; another program's
    // save holding it delays the rest of the start, not the window.
    StoredFiles& stored = stored_;
    saves_.run([&stored](const CopyProgress&) { return stored.ensure_settings(); },
               [this](const StorageStatus& created) {
                   if (created)
                       show_storage_error(FileTask::create_settings, *created);
                   restore_settings(/*from_file=*/!created);
                   Text1[0]->setFocus();
                   emit loaded();
               });
}

void Form1::restore_settings(bool from_file) {
    SettingsLines lines;
    if (from_file) {
        auto read = stored_.read_settings();
        if (read.error)
            show_storage_error(FileTask::read_settings, *read.error);
        if (read.damaged)
            messages_.show_message(settings_damaged_message(stored_.settings_path()));
        lines = read.lines;
    }
    for (int i = 0; i < lines.size(); ++i)
        apply_settings_line(i, lines[i]);
    restore_tolerance();

    // With nothing restored there is nothing to forgive: report everything.
    run_calculation(/*during_startup=*/!lines.isEmpty());
    paint_offset_toggle();
}

void Form1::apply_settings_line(int index, const QString& text) {
    if (index < settings_line::mode) {
        Text1[size_t(index)]->setText(text);
        // A long text shows its start, where the sign is.
        Text1[size_t(index)]->setCursorPosition(0);
    } else if (index == settings_line::mode) {
        Combo2->set_text(text);
    } else if (index == settings_line::font_size) {
        // A size that is not a usable number fails the font assignments only.
        const auto size = parse_numeric_text(text);
        const float points = size ? float(*size) : 0.0f;
        const bool usable = size && std::isfinite(points) && points > 0;
        if (usable) {
            for (ResultLabel* result : {Label5, Label6, Label7})
                result->set_chosen_point_size(points);
        }
        show_font_size_text(text);
        if (usable) {
            for (ResultLabel* offset : Label15)
                offset->set_chosen_point_size(points);
        }
    } else if (index == settings_line::decimal_places) {
        Combo1->set_text(text);
    } else if (index == settings_line::offset_caption) {
        if (text.left(7) == QStringLiteral("新x3y3座標")) {
            Command7->setText(text);
            offsets_shown_ = offsets_shown(text);
        }
    }
}

void Form1::Command2_Click() {
    const MeasurementInput input = read_inputs();
    SettingsValues values;
    values.inputs = {input.x1, input.y1, input.x2,          input.y2,
                     input.x3, input.y3, input.tip_diameter};
    values.mode = input.mode;
    values.font_size = float(Label5->chosen_point_size());
    values.decimal_places = input.decimal_places;
    values.offset_caption = Command7->text();
    StoredFiles& stored = stored_;
    saves_.run([&stored, values](const CopyProgress&) { return stored.write_settings(values); },
               [this](const StorageStatus& failed) {
                   if (failed) {
                       show_storage_error(FileTask::save_settings, *failed);
                       return;
                   }
                   emit exit_requested();
               });
}

void Form1::Command5_Click() {
    // The report names the mode; a record is never stored under a mode the
    // calculation would refuse.
    if (auto problem = unknown_mode_message(Combo2->currentText())) {
        messages_.show_message(*problem);
        return;
    }
    QString report = Text2->toPlainText();
    report.replace(u'\n', QStringLiteral("\r\n"));
    save_record(report_with_tolerance(std::move(report)));
}

void Form1::save_record(const QString& report) {
    // The record carries the moment the operator saved it, however long the
    // save then waits for the lock.
    const QDateTime pressed = QDateTime::currentDateTime();
    // The earlier records still in the program's folder are carried over
    // first, so that the new record goes on top of them, not into a file of
    // its own. Should that fail once more, the record is saved all the same
    // and the operator told where the earlier ones stay.
    // The carry-over's outcome is read once the save's thread is done.
    const auto carry_over = std::make_shared<StorageStatus>();
    const auto lock_taken_over_from = std::make_shared<QString>();
    StoredFiles& stored = stored_;
    saves_.run(
        [&stored, report, pressed, carry_over, lock_taken_over_from](const CopyProgress& progress) {
            RecordSaveResult saved = stored.save_record(report, pressed, progress);
            *carry_over = saved.carry_over_failed;
            *lock_taken_over_from = saved.lock_taken_over_from;
            return saved.failed;
        },
        [this, carry_over, lock_taken_over_from](const StorageStatus& failed) {
            if (failed) {
                show_storage_error(FileTask::save_record, *failed);
                return;
            }
            messages_.show_message(record_saved_message(stored_.per_user(), stored_.dir()));
            if (!lock_taken_over_from->isEmpty())
                messages_.show_message(lock_taken_over_message(*lock_taken_over_from));
            if (*carry_over)
                show_storage_error(FileTask::carry_over_records, **carry_over);
        });
}

void Form1::Command6_Click() {
    // Finding the editor asks the desktop, which may take seconds: the
    // window shows at once that it is at work and keeps painting; a second
    // press meanwhile opens no second editor.
    if (opening_viewer_)
        return;
    opening_viewer_ = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    open_record_viewer(stored_, launcher_,
                       [window = QPointer<Form1>(this)](const ViewerOutcome& outcome) {
                           if (window)
                               window->viewer_opened(outcome);
                       });
}

void Form1::viewer_opened(const ViewerOutcome& outcome) {
    opening_viewer_ = false;
    QApplication::restoreOverrideCursor();
    switch (outcome.kind) {
    case ViewerOutcome::Kind::started:
        return;
    case ViewerOutcome::Kind::nothing_saved_yet:
        messages_.show_message(no_records_yet_message());
        return;
    case ViewerOutcome::Kind::refused:
        show_storage_error(FileTask::show_records, outcome.error);
        return;
    case ViewerOutcome::Kind::failed:
        show_storage_error(FileTask::start_viewer, outcome.error);
        return;
    }
}

void Form1::show_storage_error(FileTask task, const StorageError& error) {
    messages_.show_message(file_error_message(task, error));
}

} // namespace varnelo
