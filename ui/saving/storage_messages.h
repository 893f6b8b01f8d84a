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
ValidationMessage files_copied_message(const QString& from, const QString& to,
                                       const QStringList& copied,
                                       const std::vector<StorageError>& failures);

// Told when neither the program's directory nor a per-user folder can hold
// the files (no home folder): the program cannot start.
ValidationMessage no_place_for_files_message();

// Told at start-up when the settings file at `path` is too large to be one:
// the window starts with the default values and the file stays as it is
// until the operator exits with the exit button.
ValidationMessage settings_damaged_message(const QString& path);

// Told after a save that took over the save lock another computer `host`
// had left in the shared folder (it ended without removing it).
ValidationMessage lock_taken_over_message(const QString& host);

// Shown while a save waits for another computer's save in a shared folder.
QString waiting_for_computer_text(const QString& host);

} // namespace varnelo
