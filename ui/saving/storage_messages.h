// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/message.h"
#include "storage/storage_error.h"

#include <QStringList>
#include <vector>

namespace varnelo {

// Told at a start that copied stored files from the program's own directory
// `from`, which cannot be used, into the per-user folder `to`: which files
// were copied (names), and which could not be, with the reason; those are
// tried again at the next start.
Message files_copied_message(const QString& from, const QString& to, const QStringList& copied,
                             const std::vector<StorageError>& failures);

// Told when neither the program's directory nor a per-user folder can hold
// the files (no home folder): the program cannot start.
Message no_place_for_files_message();

// Told at start-up when the settings file at `path` is too large to be one:
// the window starts with the default values and the file stays as it is
// until the operator exits with the exit button.
Message settings_damaged_message(const QString& path);

// Told at start-up when the tolerance file at `path` holds no tolerance the
// program wrote: the window starts without one, and the file stays as it is
// until a tolerance is set.
Message tolerance_damaged_message(const QString& path);

// Told after a save that took over the save lock another computer `host`
// had left in the shared folder (it ended without removing it).
Message lock_taken_over_message(const QString& host);

// Shown while a save waits for another computer's save in a shared folder.
QString waiting_for_computer_text(const QString& host);

// What could not be done with a file, as a file error names it.
enum class FileTask {
    create_settings,
    read_settings,
    save_settings,
    save_record,
    carry_over_records, // the record was saved, into a new file
    show_records,
    start_viewer,
    save_plot,
    read_tolerance,  // the window starts without a tolerance
    save_tolerance,  // set for this run, not remembered
    clear_tolerance, // cleared for this run, still remembered
};

// A file the program could not use: what failed, the file's path as the
// system writes it, and the reason when there is one.
Message file_error_message(FileTask task, const QString& path, const QString& reason);
Message file_error_message(FileTask task, const StorageError& error);

// Told once the record is in the record file in `dir`: the program's own
// folder, or (`per_user`) the one named.
Message record_saved_message(bool per_user, const QString& dir);

// Told when the record file is to be shown before any record was saved.
Message no_records_yet_message();

} // namespace varnelo
